#pragma once

#include <QDialog>
#include <QFont>

class QLabel;
class QListWidget;

namespace sumire {

// The chooser of the quiz texts' font: the families that can write Japanese, their styles and sizes, and a
// line of Japanese set in the choice. It offers no effects, since the quiz texts take none. Qt's own font
// dialog can neither keep to Japanese families nor leave its effects out.
class FontChooser : public QDialog {
    Q_OBJECT
public:
    enum ControlId { FamilyId = 1136, StyleId = 1137, SizeId = 1138, SampleId = 1092, OkId = 1, CancelId = 2 };

    // Opens at the font `initial` really draws with: a substituted family shows as the family behind it.
    FontChooser(const QFont& initial, QWidget* parent);

    QFont selectedFont() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillStyles();
    void fillSizes();
    void showSample();

    QListWidget* m_families;
    QListWidget* m_styles;
    QListWidget* m_sizes;
    QLabel* m_sample;
    QString m_wantedStyle;
    int m_wantedSize;
};

} // namespace sumire
