#!/usr/bin/python3
# The portal in a real browser: Chromium headless driven by Selenium logs
# on, opens the account, places an order of two items and submits it, then
# types a script into an address field and checks that the next page shows
# it as text. Arguments: the portal's address (ending "/") and a folder for
# the screenshot of the order entry page (empty: none). Prints "NO BROWSER"
# and ends 0 when Chromium or its driver cannot start here.
import sys

from selenium import webdriver
from selenium.common.exceptions import NoAlertPresentException, WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions
from selenium.webdriver.support.ui import Select, WebDriverWait

base, shots = sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else ""

options = webdriver.ChromeOptions()
options.binary_location = "/usr/bin/chromium"
for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=900,1400",
            "--ignore-certificate-errors", "--disable-dev-shm-usage"):
    options.add_argument(arg)
try:
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
except WebDriverException as e:
    print("NO BROWSER", e)
    sys.exit(0)


def by(name):
    return driver.find_element(By.NAME, name)


def gone(element):
    # The old page's element is stale (the driver may also say its node has
    # left the document).
    def check(_):
        try:
            return expected_conditions.staleness_of(element)(driver)
        except WebDriverException:
            return True
    return check


def press(name):
    # Waits for the next page: the old one goes stale.
    old = driver.find_element(By.TAG_NAME, "html")
    by(name).click()
    WebDriverWait(driver, 15).until(gone(old))
    WebDriverWait(driver, 15).until(lambda d: d.execute_script("return document.readyState") == "complete")


def expect(text):
    if text not in driver.page_source:
        print("MISSING:", text)
        print(driver.page_source)
        driver.quit()
        sys.exit(1)


def type_into(name, text):
    field = by(name)
    field.clear()
    field.send_keys(text)


try:
    driver.get(base + "Brandlow.exe")
    type_into("nuserid", "pat")
    type_into("npassword", "Secret-1")
    press("G089")
    expect("PAT SMITH")
    press("G091")
    press("G098")
    expect("Our Order Reference :")
    Select(by("producttype")).select_by_value("1")
    press("G115")
    type_into("custordno", "BROWSER 1")
    for product, pieces, height, width in (("1", "2", "1200", "800"), ("2", "1", "1000", "500")):
        Select(by("product")).select_by_value(product)
        type_into("quantity", pieces)
        type_into("height", height)
        type_into("width", width)
        type_into("markglass", "Window " + product)
        press("G122")
        expect("Window " + product)
    expect("96.00")
    expect("40.00")
    if shots:
        driver.save_screenshot(shots.rstrip("/") + "/portal-order-entry.png")
    press("G121")
    expect("Submitted - Thank You")
    # A second order: two items added, one of them cancelled, then the order
    # cancelled.
    press("G098")
    press("G115")
    type_into("custordno", "SPARE 2")
    type_into("enquiriesto", "Jo Bloggs")
    for mark in ("Spare", "Other"):
        Select(by("product")).select_by_value("1")
        type_into("quantity", "1")
        type_into("height", "600")
        type_into("width", "600")
        type_into("markglass", mark)
        press("G122")
    driver.find_elements(By.NAME, "dispdet")[0].click()
    press("G124")
    rows = driver.page_source.split("Mark Glass")[-1]
    if "Spare" in rows or "Other" not in rows:
        print("THE CANCELLED ITEM IS STILL LISTED, OR THE OTHER IS GONE")
        print(driver.page_source)
        sys.exit(1)
    # The order's references stay on the form after the cancel.
    for name, typed in (("custordno", "SPARE 2"), ("enquiriesto", "Jo Bloggs")):
        if by(name).get_attribute("value") != typed:
            print("AFTER CANCEL ITEM", name, "SHOWS", repr(by(name).get_attribute("value")))
            sys.exit(1)
    # The item table's headings stand over their columns: one table, and
    # each heading as far left as its column's cells.
    misaligned = driver.execute_script("""
        const head = [...document.querySelectorAll('tr.pelheading2')].pop();
        const row = document.querySelector('input[name=dispdet]').closest('tr');
        if (head.closest('table') !== row.closest('table')) return 'not one table';
        const h = [...head.cells].map(c => Math.round(c.getBoundingClientRect().left));
        const r = [...row.cells].map(c => Math.round(c.getBoundingClientRect().left));
        return h.join() === r.join() ? '' : h.join() + ' / ' + r.join();""")
    if misaligned:
        print("ITEM HEADINGS DO NOT LINE UP:", misaligned)
        sys.exit(1)
    # No label breaks inside a word, on a desktop or a phone.
    for size in ((900, 1400), (600, 1400), (380, 1400)):
        driver.set_window_size(*size)
        broken = driver.execute_script("""
            for (const td of document.querySelectorAll('td')) {
              const text = td.textContent.trim();
              if (!/^[A-Za-z][A-Za-z ]* :$/.test(text)) continue;
              for (const word of text.split(' ')) {
                if (word.length < 2) continue;
                const node = [...td.childNodes].concat([...td.querySelectorAll('*')].flatMap(e => [...e.childNodes]))
                    .find(n => n.nodeType === 3 && n.textContent.includes(word));
                if (!node) continue;
                const range = document.createRange();
                const at = node.textContent.indexOf(word);
                range.setStart(node, at);
                range.setEnd(node, at + word.length);
                if (range.getClientRects().length > 1) return text;
              }
            }
            return '';""")
        if broken:
            print("A LABEL BREAKS INSIDE A WORD AT", size, ":", broken)
            sys.exit(1)
    driver.set_window_size(900, 1400)
    press("G123")
    expect("Cancelled")
    # A site order, from its own form.
    press("G099")
    type_into("custordno", "SITE 9")
    press("SubmitSiteOrder")
    expect("Submitted - Thank You")
    # The client's own price list: cut to size at its level, and only the
    # departments its list shows.
    press("G113")
    Select(by("producttype")).select_by_value("1")
    press("G119")
    expect("Cut To Size")
    expect("CLEAR FLOAT")
    expect("$50.00")
    if "GREY FLOAT" in driver.page_source.split("Cut To Size")[1]:
        print("A DEPARTMENT THE CLIENT'S LIST DOES NOT SHOW IS LISTED")
        sys.exit(1)
    Select(by("servicetype")).select_by_value("1")
    press("G120")
    expect("Annealed Services")
    press("G097")
    type_into("DeliveryStreet1", "<script>alert(1)</script>")
    press("G114")
    # The page shows the text as typed, and no script of it runs: no alert
    # opened and no script element holds it.
    street = by("DeliveryStreet1").get_attribute("value")
    if street != "<script>alert(1)</script>":
        print("ADDRESS SHOWN AS:", street)
        sys.exit(1)
    try:
        driver.switch_to.alert
        print("A SCRIPT RAN")
        sys.exit(1)
    except NoAlertPresentException:
        pass
    for element in driver.find_elements(By.TAG_NAME, "script"):
        if "alert(1)" in (element.get_attribute("innerHTML") or ""):
            print("SCRIPT IN THE PAGE")
            sys.exit(1)
    print("OK")
finally:
    driver.quit()
