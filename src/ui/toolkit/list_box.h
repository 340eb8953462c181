#pragma once

#include <QListWidget>

namespace kelvarin::toolkit {

// A single-selection list box of fixed height that shows a whole number of
// entries, never part of one: its rows share the box's height evenly. A box
// only a little taller than one entry shows exactly one at a time.
//
// entryChosen reports each time the user picks an entry, with the mouse or
// the keyboard, including a click on the entry that is already selected: the
// user may want what it stands for again.
class ListBox : public QListWidget {
    Q_OBJECT

public:
    explicit ListBox(QWidget* parent = nullptr);

    // The height each row takes, given the rows' natural height.
    int WholeRowHeight(int naturalRowHeight) const;

signals:
    void entryChosen();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace kelvarin::toolkit
