#pragma once
// Opens the code-table and post-code windows by their menu symbols: the
// System menu's "Tables" - "List" (TABLELIST) and the post codes' "List"
// (WPOSTCODE). The post codes' "Import" is the list window's own
// ImportButton, so it needs no class of its own. A post code combo's "Add
// New" opens the post code form.
namespace peldll {

// Registers the window classes with the shell's window registry; calling
// it again changes nothing.
void RegisterCodeTableWindows();

}  // namespace peldll
