// Editing the moderator screen's lists from its items list: inviting and removing people, the
// post flair templates and their menu, and the user flair templates, collections and rules in
// their dialogs.
#pragma once

class MainWindow;

// Registers what Enter does in the categories of people, flair templates, collections and rules.
void add_list_editing(MainWindow& win);

// The post flair menu's rows, for the template of item row `row`.
void edit_label_of_flair(MainWindow& win, long row);
void flip_flair(MainWindow& win, long row);
void delete_flair(MainWindow& win, long row);
