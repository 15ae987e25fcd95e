/*
 * Each row keeps its code page 936 bytes as a QByteArray in Qt::UserRole beside the converted
 * display text, and catalog rows also keep the entry's name bytes, id bytes and IdCut flag in the
 * next three roles. Every reader takes bytes from these roles rather than converting the display
 * text back, so a row returns exactly what was added.
 */
#include "app/rows/list_rows.h"

#include "platform/codepage.h"

#include <QListWidget>

namespace wenlocke {
namespace {

constexpr int kTextRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;
constexpr int kIdRole = Qt::UserRole + 2;
constexpr int kIdCutRole = Qt::UserRole + 3;

// Copies by explicit size, so the view need not be null-terminated and embedded zero bytes are
// kept.
QByteArray Bytes(std::string_view text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

// A role that was never set gives an empty byte array and so an empty string.
std::string String(const QVariant& value)
{
    return value.toByteArray().toStdString();
}

QListWidgetItem* AddRow(QListWidget& list, std::string_view gbkText)
{
    auto* item = new QListWidgetItem(GbkToQString(gbkText));
    item->setData(kTextRole, Bytes(gbkText));
    list.addItem(item);
    return item;
}

QListWidgetItem* SelectedItem(const QListWidget& list)
{
    // With several rows selected, only the first in selectedItems is used.
    const QList<QListWidgetItem*> items = list.selectedItems();
    return items.isEmpty() ? nullptr : items.front();
}

} // namespace

QString GbkToQString(std::string_view gbk)
{
    return QString::fromStdString(platform::CodePageToUtf8(gbk, platform::kCodePageGbk));
}

std::string QStringToGbk(const QString& text)
{
    return platform::Utf8ToCodePage(text.toStdString(), platform::kCodePageGbk);
}

void AddCatalogRow(QListWidget& list, const CatalogRow& row)
{
    QListWidgetItem* item = AddRow(list, row.Text);
    item->setData(kNameRole, Bytes(row.Info.Name));
    item->setData(kIdRole, Bytes(row.Info.Id));
    item->setData(kIdCutRole, row.Info.IdCut);
}

void AddTextRow(QListWidget& list, const std::string& gbkText)
{
    AddRow(list, gbkText);
}

// One insertion for all rows: watchers of the list's rows hear of them once, not once a row.
void AddTextRows(QListWidget& list, const std::vector<std::string>& gbkTexts)
{
    QStringList texts;
    texts.reserve(qsizetype(gbkTexts.size()));
    for (const std::string& text : gbkTexts)
        texts.push_back(GbkToQString(text));
    // Taken before adding, so the loop below sets bytes on the new rows only: with 3 rows already
    // there and 2 added, items 3 and 4.
    const int first = list.count();
    list.addItems(texts);
    for (size_t i = 0; i < gbkTexts.size(); ++i)
        list.item(first + int(i))->setData(kTextRole, Bytes(gbkTexts[i]));
}

std::optional<std::string> SelectedRowText(const QListWidget& list)
{
    const QListWidgetItem* item = SelectedItem(list);
    if (!item)
        return std::nullopt;
    return String(item->data(kTextRole));
}

std::string RowText(const QListWidget& list, int row)
{
    const QListWidgetItem* item = list.item(row);
    // An out-of-range row has no item and gives an empty string.
    return item ? String(item->data(kTextRole)) : std::string();
}

std::vector<std::string> RowTexts(const QListWidget& list)
{
    std::vector<std::string> texts;
    texts.reserve(size_t(list.count()));
    for (int row = 0; row < list.count(); ++row)
        texts.push_back(RowText(list, row));
    return texts;
}

std::optional<TFileInfo> SelectedRowInfo(const QListWidget& list)
{
    const QListWidgetItem* item = SelectedItem(list);
    if (!item)
        return std::nullopt;
    return TFileInfo{String(item->data(kNameRole)), String(item->data(kIdRole)),
                     item->data(kIdCutRole).toBool()};
}

} // namespace wenlocke
