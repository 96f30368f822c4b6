#pragma once

#include <QWidget>

class QSpinBox;

namespace sumire {

class Preferences;

// The settings sheet's page 復習: the retention that the condition 復習 (間隔反復) aims for and how many new
// questions it brings a day. Kept in our preferences file when the sheet is confirmed.
class ReviewPage : public QWidget {
    Q_OBJECT
public:
    enum ControlId { RetentionId = 1311, NewPerDayId = 1312 };

    ReviewPage(Preferences& preferences, QWidget* parent);

    // Keeps the values, and saves them when they changed; a failed save is a warning, the values holding for this
    // run. Returns whether they changed.
    bool apply();

private:
    Preferences& m_preferences;
    QSpinBox* m_retention;
    QSpinBox* m_newPerDay;
};

} // namespace sumire
