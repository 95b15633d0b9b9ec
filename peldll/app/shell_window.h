#pragma once
// PelShellWindow: the framework's main window, the frame in which every
// other window opens as a child. The program's own main window derives
// from it and adds the module commands. It
//  - paints its empty client area in the current module's colour scheme:
//    a gradient drawn anew on every paint, the logo in the middle and up to
//    five caption lines with an optional shadow (shell_paint.h);
//  - holds the logged-on user's display settings, read from that user's
//    GlobSet record (SetColourSettings), for the rest of the system;
//  - owns the colour-scheme state that colour_schemes.h reads and changes;
//  - builds and fills the status bar;
//  - on a module change shows (or enables) that module's child windows and
//    hides (or disables) the others;
//  - carries the one main menu with its toolbar and shortcut keys;
//  - asks before the application closes, and offers window arrangement,
//    printer set-up, the About box, the display settings, the next colour
//    scheme and the code-breaking game as menu commands.
#include <QPointer>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gui/shell_frame.h"

class QLabel;
class QPrinter;
class QShortcut;

namespace peldll {

class CorvanMenu;
class GlobSet;
class PelHelp;
class ShellMessageSink;

// The status-bar warning shown while the built-in web cipher key is in force:
// the pane's short text, whole on the shell as it opens at 1366, and its tip.
inline constexpr char kCipherKeyPane[] = "CIPHERKEY";
inline constexpr char kCipherKeyPaneText[] = "Built-In Cipher Key - Set WebCipherKey In web.ini";
inline constexpr char kCipherKeyWarningText[] =
    "Built-In Web Cipher Key In Force - Set Your Own WebCipherKey In web.ini";

class PelShellWindow : public gui::ShellFrame {
  Q_OBJECT

 public:
  explicit PelShellWindow(QWidget* owner = nullptr);
  ~PelShellWindow() override;

  // --- the window's fields (colour numbers: schemes 1 to 79 or palette indices)
  std::string cModule;       // caption of the current module
  std::string cCorvan;       // first caption line (company line)
  std::string cApplication;  // product caption; also named in the exit question
  std::string cMessage;      // message line at the top of the client area
  std::string cOffice;       // third caption line
  std::string cVersion;      // shown in the About box
  int nColor = 0;            // palette index of the painted background (set by the paint)
  int nTColor = 0;           // palette index of the painted captions (set by the paint)
  bool lShadow = false;
  // Drawn for each whole repaint (PaintNew), so that a part of the area
  // painted again (where a window was) matches the rest.
  int nCanvasIndex = 0;     // 1 to 8
  int nCanvasStrength = 0;  // 1 to 20
  bool lTitleBold = false;
  int nMenuText = 0;  // palette index
  bool lMenuBold = false;
  int nMenuBack = 0;  // palette index
  int nUser = 0;      // the user's pay number: key of their GlobSet record
  int nBranch = 0;
  bool lNoGraphics = true;  // nothing painted until the user's settings apply
  int nTimer = 0;           // carried; nothing reads it
  int nTextPitchSize = 0;
  int nHTextPitchSize = 0;
  int nBrowserRefresh = 0;
  std::string cDataPath;  // the last data path given to SetColourSettings
  std::vector<std::pair<unsigned, QPointer<QWidget>>> aModuleWindows;
  bool lHideWindows = false;
  int nFont = 0;
  int nGridCaption = 0;
  int nGridData = 0;
  int nSysColour = 1;      // the current scheme: the system scheme or the module's
  int nDefaultColour = 0;  // the user's system scheme
  bool lRandomColour = false;
  bool lMenuModuleColour = false;
  bool lShowTime = false;
  bool lShowKeys = false;
  bool lStatusBarReady = false;

  QPrinter* Printer() const { return oPrinter_.get(); }

  // Stores the company line, application caption, module caption, third
  // line, message line and version; the sixth text (the user's name) is not
  // kept. Nothing is repainted.
  void SetScreenText(const std::string& company, const std::string& application, const std::string& module,
                     const std::string& office, const std::string& message, const std::string& user,
                     const std::string& version);
  void SetGraphicsMode(bool noGraphics) { lNoGraphics = noGraphics; }
  void SetShadowMode(bool shadow) { lShadow = shadow; }
  // Loads the user's display settings from their GlobSet record (appending
  // one when there is none), applies them to the shell, the menu and the
  // open windows, fills the status bar and repaints. next steps the user's
  // system scheme to the next one. Open windows stay open.
  void SetColourSettings(const std::string& dataPath, bool next);
  // Shows (or enables) the current module's child windows, hides (or
  // disables) the others, and focuses the window remembered first for it.
  // A child window tells its module through its property "nModule" (a
  // dynamic property or a Q_PROPERTY; none: module 0).
  void SetModuleWindowFocus();
  // Remembers a window for a module (0 forgets every remembered window).
  void SetModuleWindowUnFocus(unsigned moduleId, QWidget* window);
  int WidthGet() const { return width(); }
  // Called by closing child windows: with others still open the command
  // groups go off, otherwise the main menu's groups come back.
  void ResetMenu();
  void SetStatusBar();
  // Repaints the client area now (a freshly drawn canvas) and the child
  // windows.
  void PaintNew();
  // Draws the canvas style and strength.
  void DrawCanvas();

  // The main menu: installed with its toolbar and shortcut keys; the
  // previous one is dropped.
  void SetShellMenu(std::shared_ptr<CorvanMenu> menu);
  CorvanMenu* Menu() const { return menu_.get(); }

  // The help display (PelHelp): replaced by each Help command.
  void SetHelpDisplay(std::unique_ptr<PelHelp> help);
  PelHelp* HelpDisplay() const { return help_.get(); }

  // The status-bar pane of a name (CORVAN, MODULE, USER, COLOUR, TIME,
  // KEYBOARD, and CIPHERKEY while the built-in web cipher key is in force);
  // nullptr before the first SetStatusBar. While nobody is logged on, USER
  // shows the data path, shortened in its middle when it is long, with the
  // whole path as its tip.
  QLabel* StatusPane(const QString& name) const;

  // --- menu commands
  Q_INVOKABLE void FileExit();
  Q_INVOKABLE void FilePrinterSetup();
  Q_INVOKABLE void WindowCascade();
  Q_INVOKABLE void WindowIcon();
  Q_INVOKABLE void WindowTile();
  Q_INVOKABLE void WindowTileHorizontal();
  Q_INVOKABLE void HelpAbout();
  Q_INVOKABLE void SetSystemColours();
  Q_INVOKABLE void SetSystemNextColour();
  Q_INVOKABLE void CloseAllWindows();
  // PLAYMASTERMIND is the game's own symbol: its line stays disabled until
  // the game registers its window under it.

 signals:
  // The display settings were applied again: open windows recolour
  // themselves (their edits stay as they are).
  void coloursChanged();

 protected:
  // Asks "Confirm Exit <application>"; Exit closes the child windows and
  // lets the application end, Resume keeps it running.
  void closeEvent(QCloseEvent* event) override;
  bool paintsBackground() const override { return !lNoGraphics; }
  void paintBackground(QPainter& painter, const QRect& area) override;

 private:
  void InstallShortcuts();
  void LoadUserSettings(GlobSet& settings, bool next);

  std::unique_ptr<QPrinter> oPrinter_;
  std::unique_ptr<ShellMessageSink> sink_;
  std::unique_ptr<PelHelp> help_;
  std::shared_ptr<CorvanMenu> menu_;
  std::vector<QShortcut*> shortcuts_;
  // The Alt keys of the bar's lines: one whose line is disabled does nothing
  // (it never types its letter into the field that has the focus).
  std::vector<QKeyCombination> altKeys_;
  QObject* keyEater_ = nullptr;
};

}  // namespace peldll
