#pragma once

#include <QListWidget>

namespace kelvarin::toolkit {

// A single-selection list box of fixed height that shows a whole number of
// entries, never part of one: its rows share the box's height evenly. A box
// only a little taller than one entry shows exactly one at a time.
class ListBox : public QListWidget {
    Q_OBJECT

public:
    explicit ListBox(QWidget* parent = nullptr);

    // The height each row takes, given the rows' natural height.
    int WholeRowHeight(int naturalRowHeight) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace kelvarin::toolkit
