/*
 * Edits a week of checking times as a grid of seven days by 24 slots, held beside one flag per
 * day. Loading fills these copies, the widgets change them and storing writes them out. Adding and
 * removing act on the days highlighted at that moment, and the time list is derived from the same
 * days, so a new highlight rebuilds it. A slot holds a fraction of a day plus one, and 0.0 marks
 * it empty. Until the day items have been filled in nothing can be highlighted, and the time list
 * stays empty.
 */
#include "config/schedule/schedule_lists.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <map>

#include "config/schedule/time_text.h"

namespace prv {

namespace {

constexpr int kDays = 7;
constexpr int kSlots = 24;
// In days, so about 8.6 ms: wide enough for rounding in a stored value, yet far below one second
// (about 0.0000116), so neighbouring seconds never match each other.
constexpr double kSameTime = 0.0000001;
constexpr double kMsPerDay = 86400000.0;

const char* const kDayNames[kDays] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                      "Friday", "Saturday", "Sunday"};

// The added 1.0 keeps midnight apart from the empty slot: 00:00 becomes 1.0 and 06:00 becomes
// 21600000 / 86400000 + 1 = 1.25.
double slotValue(QTime time) { return time.msecsSinceStartOfDay() / kMsPerDay + 1.0; }

// The time a slot holds, when it is one this list can show and remove.
std::optional<QTime> slotTime(double value) {
    // Reverses slotValue: 1.25 gives 0.25, then 21600000 ms, which is 06:00. Values below 1.0,
    // from 2.0 upwards or not finite hold no time of day.
    const double fraction = value - 1.0;
    if (!std::isfinite(fraction) || fraction < 0.0 || fraction >= 1.0) return std::nullopt;
    const int ms = static_cast<int>(std::lround(fraction * kMsPerDay));
    // A fraction just under 1 can round up to 86400000 ms, which QTime rejects as past the day's
    // end; the limit turns it into 23:59:59.999.
    return QTime::fromMSecsSinceStartOfDay(std::min(ms, static_cast<int>(kMsPerDay) - 1));
}

QPushButton* button(const char* name, const char* text, QWidget* parent) {
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

}  // namespace

// Holds the working copies and handles the widgets' signals. It is the context object of the
// connections and is destroyed as a member, before the QGroupBox base deletes the child widgets,
// so no handler can run on a destroyed Impl.
class ScheduleLists::Impl : public QObject {
public:
    Impl(ScheduleLists& box, Translator& tr) : box_(box), tr_(tr) {}

    void build();
    void fillDays();
    void load(const SettingsRecord& settings);
    void store(SettingsRecord& settings) const;
    void rebuildTimes();
    void addFixedTimes();
    void addTypedTime();
    void removeTimes();
    void show(const char* english, const char* suffix = "");
    bool eventFilter(QObject* watched, QEvent* event) override;

    ScheduleLists& box_;
    Translator& tr_;
    MessageHandler message_;
    QListWidget* days_ = nullptr;
    QListWidget* times_ = nullptr;
    QListWidget* defTimes_ = nullptr;
    QLineEdit* time_ = nullptr;
    // True while code, not the user, changes the day items; their handlers then neither write
    // flags back nor rebuild the time list for each item.
    bool filling_ = false;

    Flag dayFlags_[kDays] = {};
    // Slots are neither sorted nor packed: removal leaves gaps of 0.0, which the next added time
    // fills first.
    double slots_[kDays][kSlots] = {};

private:
    std::vector<int> highlightedDays() const;
    // Places the time in every highlighted day; false when a day was full.
    bool place(QTime time);
};

void ScheduleLists::Impl::build() {
    auto* grid = new QGridLayout(&box_);
    auto* daysLabel = new QLabel(QStringLiteral("Days"), &box_);
    daysLabel->setObjectName(QStringLiteral("lblDays"));
    auto* timeLabel = new QLabel(QStringLiteral("Time"), &box_);
    timeLabel->setObjectName(QStringLiteral("lblTime"));

    days_ = new QListWidget(&box_);
    days_->setObjectName(QStringLiteral("lstDays"));
    days_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    times_ = new QListWidget(&box_);
    times_->setObjectName(QStringLiteral("lstTimes"));
    times_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    defTimes_ = new QListWidget(&box_);
    defTimes_->setObjectName(QStringLiteral("lstDefTimes"));
    defTimes_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // These texts are parsed again by readTime when added; it accepts ":" in every locale, so they
    // need no localised form.
    for (int h = 0; h < 24; ++h) defTimes_->addItem(QStringLiteral("%1:00:00").arg(h, 2, 10, QLatin1Char('0')));
    time_ = new QLineEdit(QStringLiteral("07:55:00"), &box_);
    time_->setObjectName(QStringLiteral("edsTime"));

    auto* addFixed = button("Button3", "<", &box_);
    auto* addTyped = button("Button4", "<", &box_);
    auto* remove = button("Button5", ">", &box_);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(addFixed);
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(addTyped);

    grid->addWidget(daysLabel, 0, 0);
    grid->addWidget(timeLabel, 0, 1);
    grid->addWidget(days_, 1, 0, 2, 1);
    grid->addWidget(times_, 1, 1, 2, 1);
    grid->addLayout(buttons, 1, 2, 2, 1);
    grid->addWidget(defTimes_, 1, 3);
    grid->addWidget(time_, 2, 3);

    connect(addFixed, &QPushButton::clicked, this, [this] { addFixedTimes(); });
    connect(defTimes_, &QListWidget::itemDoubleClicked, this, [this] { addFixedTimes(); });
    connect(addTyped, &QPushButton::clicked, this, [this] { addTypedTime(); });
    connect(remove, &QPushButton::clicked, this, [this] { removeTimes(); });
    connect(times_, &QListWidget::itemDoubleClicked, this, [this] { removeTimes(); });
    times_->installEventFilter(this);
    connect(days_, &QListWidget::itemSelectionChanged, this, [this] {
        if (!filling_) rebuildTimes();
    });
    // Row and day index are the same number, Monday being 0. The signal reports other changes to
    // an item too, so the flag is simply taken again from the check state.
    connect(days_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (filling_) return;
        const int day = days_->row(item);
        if (day >= 0 && day < kDays) dayFlags_[day] = item->checkState() == Qt::Checked ? 1 : 0;
    });
}

// Removes on release of the Delete key and returns false even then, so the list still gets each
// event for its own handling.
bool ScheduleLists::Impl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == times_ && event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        removeTimes();
    }
    return false;
}

// The suffix is added after translation, so the text looked up is "Wrong time format" without its
// exclamation mark.
void ScheduleLists::Impl::show(const char* english, const char* suffix) {
    const QString text = QString::fromStdString(tr_.translate(english)) + QString::fromLatin1(suffix);
    if (message_) {
        message_(text);
    } else {
        QMessageBox::information(&box_, QStringLiteral("Parvolant32"), text);
    }
}

void ScheduleLists::Impl::fillDays() {
    // Each item joins the list as it is constructed, so setting its check mark and highlight below
    // already emits signals. The guard holds them off, and one rebuild follows at the end.
    filling_ = true;
    days_->clear();
    for (int day = 0; day < kDays; ++day) {
        auto* item = new QListWidgetItem(QString::fromStdString(tr_.translate(kDayNames[day])), days_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(dayFlags_[day] ? Qt::Checked : Qt::Unchecked);
        item->setSelected(true);
    }
    filling_ = false;
    rebuildTimes();
}

// Leaves the highlight as it is. The count() bound lets this run before the day items exist;
// fillDays then takes the check marks from the flags copied here.
void ScheduleLists::Impl::load(const SettingsRecord& settings) {
    for (int day = 0; day < kDays; ++day) {
        dayFlags_[day] = settings.abScheduleDays[day] ? 1 : 0;
        for (int slot = 0; slot < kSlots; ++slot) slots_[day][slot] = settings.adScheduleTimes[day][slot];
    }
    filling_ = true;
    for (int day = 0; day < kDays && day < days_->count(); ++day) {
        days_->item(day)->setCheckState(dayFlags_[day] ? Qt::Checked : Qt::Unchecked);
    }
    filling_ = false;
    rebuildTimes();
}

void ScheduleLists::Impl::store(SettingsRecord& settings) const {
    for (int day = 0; day < kDays; ++day) {
        settings.abScheduleDays[day] = dayFlags_[day];
        for (int slot = 0; slot < kSlots; ++slot) settings.adScheduleTimes[day][slot] = slots_[day][slot];
    }
}

std::vector<int> ScheduleLists::Impl::highlightedDays() const {
    std::vector<int> out;
    for (int day = 0; day < kDays && day < days_->count(); ++day) {
        if (days_->item(day)->isSelected()) out.push_back(day);
    }
    return out;
}

// Shows the union of the highlighted days' times in time order. The list is cleared and refilled,
// so any highlight in it is lost.
void ScheduleLists::Impl::rebuildTimes() {
    std::map<int, QTime> shown;  // by second, so that a time is listed once
    for (const int day : highlightedDays()) {
        for (double& value : slots_[day]) {
            if (value == 0.0) continue;
            // A value that is no time of day, such as 2.5, is cleared in the working copy: the
            // slot becomes free for a new time, and store() will write it as 0.0. Days that are
            // not highlighted keep theirs until they are.
            const auto time = slotTime(value);
            if (!time) {
                value = 0.0;
                continue;
            }
            // Listed as shown, to the second; removal compares with that.
            const int second = time->msecsSinceStartOfDay() / 1000;
            shown.emplace(second, QTime::fromMSecsSinceStartOfDay(second * 1000));
        }
    }
    times_->clear();
    const QLocale locale;
    for (const auto& [second, time] : shown) {
        const QString text = timeText(time, locale);
        // Where the locale's format writes two different seconds alike, the earlier one is listed,
        // as the map runs in ascending order.
        if (!times_->findItems(text, Qt::MatchExactly).isEmpty()) continue;
        auto* item = new QListWidgetItem(text, times_);
        // Removal reads the time from here and so never has to parse the localised text.
        item->setData(Qt::UserRole, time);
    }
}

// Takes the first empty slot of each day, and a full day does not stop the others. A time already
// present takes a further slot; it is still listed once, and removal clears every copy. With no
// day highlighted nothing is stored and the result is true.
bool ScheduleLists::Impl::place(QTime time) {
    bool allPlaced = true;
    for (const int day : highlightedDays()) {
        bool placed = false;
        for (double& value : slots_[day]) {
            if (value == 0.0) {
                value = slotValue(time);
                placed = true;
                break;
            }
        }
        if (!placed) allPlaced = false;
    }
    return allPlaced;
}

void ScheduleLists::Impl::addFixedTimes() {
    bool full = false;
    for (int row = 0; row < defTimes_->count(); ++row) {
        QListWidgetItem* item = defTimes_->item(row);
        if (!item->isSelected()) continue;
        const auto time = readTime(item->text(), QLocale());
        if (!time) {
            show("Wrong time format", "!");
            continue;
        }
        if (!place(*time)) full = true;
    }
    // The list is rebuilt before the message, so the times that did fit are visible while a
    // message box is open. The full flag gathers all rows into one message.
    rebuildTimes();
    if (full) show("You can check for e-mail max 24 times a day, please use interval settings instead");
}

void ScheduleLists::Impl::addTypedTime() {
    const auto time = readTime(time_->text(), QLocale());
    if (!time) {
        show("Wrong time format", "!");
        return;
    }
    // Even when some day was full the other days may have taken the time, so the list is rebuilt
    // in either case.
    const bool full = !place(*time);
    rebuildTimes();
    if (full) show("You can check for e-mail max 24 times a day, please use interval settings instead");
}

void ScheduleLists::Impl::removeTimes() {
    const std::vector<int> days = highlightedDays();
    // Deleting an item shifts the rows below it, so each pass searches again from the top until no
    // highlighted item is left.
    for (;;) {
        QListWidgetItem* highlighted = nullptr;
        for (int row = 0; row < times_->count() && !highlighted; ++row) {
            if (times_->item(row)->isSelected()) highlighted = times_->item(row);
        }
        if (!highlighted) return;
        // Copied out first, because the deletion on the next line destroys the item and its data.
        const QTime time = highlighted->data(Qt::UserRole).toTime();
        delete highlighted;
        const double target = slotValue(time);
        for (const int day : days) {
            for (double& value : slots_[day]) {
                // Compared with a tolerance, since the values are results of a division: 07:55:00
                // is 28500000 / 86400000 + 1, about 1.3298611. Every matching slot is emptied,
                // which also removes repeated entries.
                if (value != 0.0 && std::fabs(value - target) < kSameTime) value = 0.0;
            }
        }
    }
}

ScheduleLists::ScheduleLists(Translator& tr, QWidget* parent)
    : QGroupBox(QStringLiteral(" Scheduled checking "), parent), impl_(std::make_unique<Impl>(*this, tr)) {
    setObjectName(QStringLiteral("ScheduleLists"));
    impl_->build();
}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
ScheduleLists::~ScheduleLists() = default;

void ScheduleLists::fillDays() { impl_->fillDays(); }
void ScheduleLists::load(const SettingsRecord& settings) { impl_->load(settings); }
void ScheduleLists::store(SettingsRecord& settings) const { impl_->store(settings); }
// An empty handler brings back the message box, as show() tests for one at each message.
void ScheduleLists::setMessageHandler(MessageHandler handler) { impl_->message_ = std::move(handler); }

}  // namespace prv
