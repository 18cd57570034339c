#pragma once
// The group " Scheduled checking ": the weekdays lstDays with their check
// marks and highlight, the times lstTimes of the highlighted days, the fixed
// choices lstDefTimes, the free time edsTime and the buttons Button3 and
// Button4 (add) and Button5 (remove). It edits working copies of the
// schedule; they go back into the settings only through store() (Apply).
#include <QGroupBox>
#include <array>
#include <functional>
#include <memory>

#include "core/ports/translator.h"
#include "core/settings/records.h"

namespace prv {

class ScheduleLists : public QGroupBox {
    Q_OBJECT
public:
    ScheduleLists(Translator& tr, QWidget* parent = nullptr);
    ~ScheduleLists() override;

    // The seven translated day names, Monday first, all highlighted.
    void fillDays();
    // Takes the working copies of abScheduleDays and adScheduleTimes and
    // rebuilds lstTimes.
    void load(const SettingsRecord& settings);
    // Apply: the working copies into the settings.
    void store(SettingsRecord& settings) const;

    // Where the messages go ("Wrong time format!", the limit of 24); a
    // message box by default.
    using MessageHandler = std::function<void(const QString& text)>;
    void setMessageHandler(MessageHandler handler);

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace prv
