/*
 * Stretches a list's rows to fill its viewport and reports the user's choices. The delegate asks
 * the list for each row's height, and a resize forces a new layout so the heights follow. Choices
 * arrive by two routes, a changed selection or a click that leaves it unchanged.
 */
#include "ui/toolkit/list_box.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QStyledItemDelegate>

#include <algorithm>

namespace kelvarin::toolkit {
namespace {

class WholeRowsDelegate : public QStyledItemDelegate {
public:
    explicit WholeRowsDelegate(ListBox& list) : QStyledItemDelegate(&list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(list_.WholeRowHeight(size.height()));
        return size;
    }

private:
    ListBox& list_;
};

} // namespace

ListBox::ListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    setItemDelegate(new WholeRowsDelegate(*this));
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!selectedItems().isEmpty())
            emit entryChosen();
    });
}

int ListBox::WholeRowHeight(int naturalRowHeight) const
{
    const int available = viewport()->height();
    if (naturalRowHeight <= 0 || available <= 0)
        return naturalRowHeight;
    // Rounding down leaves spare pixels to share out: 100 pixels at a natural 17 give 5 rows of
    // 20. With only 10 pixels the count is raised from 0 to 1, which avoids dividing by zero, and
    // the row keeps its 17.
    const int rows = std::max(1, available / naturalRowHeight);
    return std::max(naturalRowHeight, available / rows);
}

void ListBox::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    // The rows' height follows the box's: lay them out again.
    doItemsLayout();
}

void ListBox::mousePressEvent(QMouseEvent* event)
{
    // Taken before the base class handles the press, since that may change the selection.
    const QList<QListWidgetItem*> before = selectedItems();
    QListWidget::mousePressEvent(event);
    // A changed selection has reported itself; a left click on the entry that
    // stays selected is a choice all the same.
    if (event->button() != Qt::LeftButton || before.isEmpty())
        return;
    QListWidgetItem* clicked = itemAt(event->position().toPoint());
    if (clicked && clicked == before.first() && selectedItems() == before)
        emit entryChosen();
}

} // namespace kelvarin::toolkit
