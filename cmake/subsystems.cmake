# The order of the glass system's subsystems, lowest first: the one place it
# is written (the README's Layout section says it in words). Each subsystem
# folder didodevo/<subsystem>/ holds its headless core (library
# didodevo_<subsystem>: tables' methods, rules, operations over a scoped
# change, report runs; Qt Core at most) and didodevo/<subsystem>/windows/ its
# windows, dialogs and lists (library didodevo_<subsystem>_windows).
#
# - a core includes and links only cores of its own subsystem or below;
# - a windows folder includes any core (a core never reaches a window, so no
#   cycle can close through one) and windows of its own subsystem or below;
# - the tests of a subsystem include what their subsystem's windows may, and
#   the program top (a window is tested from its menu line in the shell);
# - tools/ (the setup tool) includes cores only; bench/ and the fuzz targets
#   anything.
#
# didodevo/data/ holds the tables' shared base (money, column numbers) at the
# bottom, and the table classes of each subsystem in didodevo/data/<subsystem>/,
# counted as that subsystem's core until they join its folder, or at the
# lower place GLASS_TABLE_FOLDERS gives those that cores below their
# subsystem read.
#
# Namespaces follow the folders: a subsystem's code, core and windows alike,
# is in didodevo::<subsystem> (didodevo/orders/ in didodevo::orders, a folder
# of its own inside it, as the items' code, in didodevo::orders::items), and
# a table folder's helpers in the namespace of the subsystem it counts as.
# What every subsystem shares is in didodevo itself: the table classes
# (named after their tables, one set whichever folder holds them), the
# business core (didodevo/business/) and the program top (didodevo/app/).
#
# The program top (app) is the one folder of another shape: didodevo/app/
# is all windows (start-up, shell, log-on, menus, the settings windows in
# didodevo/app/settings/ and the list of subsystems), with no core library.
# Every file in it counts as the top's windows, so it includes anything and
# no core reaches it; its one headless part, the list of every subsystem's
# tables that the setup tool walks, lies in didodevo/data/ and counts as the
# top's core (GLASS_SUBSYSTEM_FILES below).
set(GLASS_SUBSYSTEMS
    data             # the tables' shared base: money columns, column numbers
    settings         # company and system settings, users, counters
    glassselection   # the AS 1288 decision tree and its tables
    headoffice       # the head-office add of a stock item or service
    stock            # stock items, sizes, movements
    productiontables # the production tables (didodevo/data/production): stations, streams, items, NCRs
    services         # services and their prices
    pricing          # price rules, price books, special prices
    clienttables     # the client tables (didodevo/data/clients): clients, branches, contacts, dates
    business         # the shared business core: settings getters, rights, credit check, client history
    ordertables      # the order tables (didodevo/data/orders): orders, items, deliveries, their rules and look-ups
    quotes           # the quote tables
    orders           # orders and their items: pricing, writing, re-totals, delivery references and charges
    documenttables   # the document work tables (didodevo/data/documents): the dockets' heads, lines, notes
    reporttables     # the report work tables (didodevo/data/reports)
    accounts         # payments, allocations, statements, exports
    clients          # the client window's rules, contracts, quotes taken into orders, the client windows
    purchasing       # creditors and purchase orders
    production       # stations, tagging, schedules, batches, racks
    delivery         # running sheets, their areas, the diary
    documents        # dockets, tickets, labels, optimiser files
    reports          # invoices, statements and the report windows
    commands         # the shell's bulk commands
    web              # the web order exchange and the portal's order writer
    app)             # the program top: start-up, shell, menus, the list of subsystems

# The top, all windows (above).
set(GLASS_TOP_SUBSYSTEM app)

# Table folders didodevo/data/<folder>/ that stand at another place than
# their subsystem, each just below the lowest core that reads it; each holds
# table classes alone and includes only its own folder and the floors below.
# - clients: the client tables are read by almost every subsystem from the
#   business core up, while the client rules and windows stand on the orders
#   and the accounts;
# - production: a service names the station that works it, and an order item
#   its station, stream, production items and NCR, while the production rules
#   stand on the orders;
# - orders: a quote line keeps an order item's rules and look-ups, while the
#   quotes stand below the orders;
# - documents: a credit note fills the docket's work tables, while the
#   documents stand on the production;
# - reports: the trial balance and the batch schedule print fill work tables
#   of the reports, which stand near the top.
set(GLASS_TABLE_FOLDERS clients=clienttables production=productiontables orders=ordertables
    documents=documenttables reports=reporttables)

# Files whose subsystem is not their folder's.
set(GLASS_SUBSYSTEM_FILES
    # The list of every subsystem's AddTables, which the setup tool walks: the
    # data side's program top.
    didodevo/data/table_subsystems.h=app didodevo/data/table_subsystems.cpp=app)
