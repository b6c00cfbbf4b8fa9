// The quick information keys as the post list, the post screen and the comment screen add them
// to their key tables.
#pragma once

class MainWindow;
namespace ui {
class KeyTable;
}

// Adds "info 1" to "info 7": the digits 1 to 7 held with `flags`, each speaking its fact of
// MainWindow::c_post through MainWindow::quick_info_key.
void add_quick_info_keys(ui::KeyTable& keys, MainWindow& w, int flags);
