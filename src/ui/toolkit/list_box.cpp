#include "ui/toolkit/list_box.h"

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
}

int ListBox::WholeRowHeight(int naturalRowHeight) const
{
    const int available = viewport()->height();
    if (naturalRowHeight <= 0 || available <= 0)
        return naturalRowHeight;
    const int rows = std::max(1, available / naturalRowHeight);
    return std::max(naturalRowHeight, available / rows);
}

void ListBox::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    // The rows' height follows the box's: lay them out again.
    doItemsLayout();
}

} // namespace kelvarin::toolkit
