#include "app/find/find_bar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>

namespace wenlocke {
namespace {

constexpr int kBarHeight = 28;
constexpr int kNoticeMilliseconds = 1500;

std::u16string ToU16(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
}

QToolButton* MakeButton(QWidget* parent, const QString& text, const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

} // namespace

QString FindCountText(const FindState& state, bool queried)
{
    if (state.count == 0)
        return queried ? QStringLiteral("无结果") : QString();
    return QStringLiteral("%1/%2").arg(state.current).arg(state.count);
}

QString FindCountSpoken(const FindState& state, bool queried)
{
    if (state.count == 0)
        return FindCountText(state, queried);
    return QStringLiteral("第 %1 个，共 %2 个匹配").arg(state.current).arg(state.count);
}

FindBar::FindBar(SnapshotView& view, QWidget* window) : QWidget(window), m_view(view), m_finder(view)
{
    setObjectName(QStringLiteral("findBar"));
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(new QLabel(QStringLiteral("查找："), this));
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("FindField"));
    m_field->setAccessibleName(QStringLiteral("查找"));
    m_field->installEventFilter(this);
    layout->addWidget(m_field, 1);
    m_count = new QLabel(this);
    m_count->setMinimumWidth(60);
    m_count->setAccessibleName(QStringLiteral("匹配数"));
    layout->addWidget(m_count);
    QToolButton* previous = MakeButton(this, QStringLiteral("↑"), QStringLiteral("上一个 (Shift+F3)"));
    QToolButton* next = MakeButton(this, QStringLiteral("↓"), QStringLiteral("下一个 (F3)"));
    layout->addWidget(previous);
    layout->addWidget(next);
    m_matchCase = new QCheckBox(QStringLiteral("区分大小写"), this);
    layout->addWidget(m_matchCase);
    m_notice = new QLabel(this);
    layout->addWidget(m_notice);
    QToolButton* close = MakeButton(this, QStringLiteral("×"), QStringLiteral("关闭 (Esc)"));
    layout->addWidget(close);
    m_noticeTimer = new QTimer(this);
    m_noticeTimer->setSingleShot(true);
    connect(m_noticeTimer, &QTimer::timeout, m_notice, &QLabel::clear);
    connect(m_field, &QLineEdit::textChanged, this, [this] { Search(); });
    connect(m_matchCase, &QCheckBox::toggled, this, [this] { Search(); });
    connect(previous, &QToolButton::clicked, this, &FindBar::FindPrevious);
    connect(next, &QToolButton::clicked, this, &FindBar::FindNext);
    connect(close, &QToolButton::clicked, this, &FindBar::Close);
    auto* open = new QShortcut(QKeySequence::Find, window);
    connect(open, &QShortcut::activated, this, [this] { Open(); });
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), window);
    connect(f3, &QShortcut::activated, this, &FindBar::FindNext);
    auto* shiftF3 = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), window);
    connect(shiftF3, &QShortcut::activated, this, &FindBar::FindPrevious);
    hide();
}

FindBar::~FindBar() = default;

void FindBar::SetArea(const QRect& area)
{
    m_area = area;
    Place();
}

// The open bar takes its height from the view, so that nothing the view scrolls to lies under it.
void FindBar::Place()
{
    QWidget* viewWidget = m_view.Widget();
    if (!viewWidget)
        return;
    if (m_area.isNull())
        m_area = viewWidget->geometry();
    setGeometry(m_area.left(), m_area.bottom() + 1 - kBarHeight, m_area.width(), kBarHeight);
    viewWidget->setGeometry(isHidden() ? m_area : m_area.adjusted(0, 0, 0, -kBarHeight));
}

void FindBar::Open(const QString& text)
{
    show();
    Place();
    raise();
    m_field->setFocus();
    if (!text.isNull() && text != m_field->text())
        m_field->setText(text); // finds through textChanged
    else
        Search();
    m_field->selectAll();
}

void FindBar::OpenCentred(const QString& text)
{
    m_finder.SetCentreNext(true);
    Open(text);
    m_finder.SetCentreNext(false); // nothing was found: the next step only keeps its match in view
}

void FindBar::Close()
{
    m_finder.Clear();
    m_count->clear();
    AnnounceCount(QString());
    m_notice->clear();
    hide();
    Place();
    if (OnChanged)
        OnChanged();
    if (QWidget* viewWidget = m_view.Widget())
        viewWidget->setFocus();
}

void FindBar::FindNext()
{
    if (!isVisible()) {
        Open();
        return;
    }
    Show(m_finder.Next(), true);
}

void FindBar::FindPrevious()
{
    if (!isVisible()) {
        Open();
        return;
    }
    Show(m_finder.Previous(), false);
}

void FindBar::DocumentChanged()
{
    if (isVisible())
        Search();
}

void FindBar::Search()
{
    if (isHidden())
        return;
    Show(m_finder.SetQuery(ToU16(m_field->text()), m_matchCase->isChecked()), true);
}

void FindBar::Show(const FindState& state, bool forward)
{
    const bool queried = !m_field->text().isEmpty();
    const QString wrapped = forward ? QStringLiteral("已从头开始") : QStringLiteral("已从末尾开始");
    m_count->setText(FindCountText(state, queried));
    AnnounceCount(FindCountSpoken(state, queried) + (state.wrapped ? QStringLiteral("，") + wrapped : QString()));
    if (OnChanged)
        OnChanged();
    if (!state.wrapped)
        return;
    m_notice->setText(wrapped);
    m_noticeTimer->start(kNoticeMilliseconds);
}

// Screen readers speak a change of the focused control's description (where a web page would use
// a live region), so the spoken count goes to the field, which holds the focus while the user
// types and steps, and to the count label, where it is read with the label's name.
void FindBar::AnnounceCount(const QString& spoken)
{
    m_count->setAccessibleDescription(spoken);
    m_field->setAccessibleDescription(spoken);
    if (OnSpoken && !spoken.isEmpty() && !m_field->hasFocus())
        OnSpoken(spoken);
}

// Enter and Shift+Enter step through the matches, Escape closes; the field keeps every other key
// (Copy too while its own text is selected), so input methods work in it as in any line edit.
bool FindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_field || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // With nothing selected in the field, Copy takes the current match from the view.
    if (key->matches(QKeySequence::Copy) && !m_field->hasSelectedText()) {
        if (m_view.SelectionExists())
            m_view.CopySelection();
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        Close();
        return true;
    }
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return QWidget::eventFilter(watched, event);
    if (key->modifiers() & Qt::ShiftModifier)
        FindPrevious();
    else
        FindNext();
    return true;
}

} // namespace wenlocke
