#include "dialogs/StatisticsContent.h"

#include "book/EditBook.h"
#include "book/Question.h"
#include "book/QuizBook.h"
#include "learning/LearningRecord.h"
#include "learning/LocalDay.h"
#include "platform/qt/Cp932Text.h"
#include "platform/qt/MessageBox.h"

#include <QFileInfo>

namespace sumire {

namespace {

// The first line of a question's text, as the list shows it.
QString firstLine(const Question& question)
{
    if (!question.questionSide.hasText()) {
        return QStringLiteral("（問題文なし）");
    }
    const QString text = Cp932Text::decodeLines(question.questionSide.text->text());
    return text.section(QLatin1Char('\n'), 0, 0);
}

} // namespace

template <typename OpenBook>
std::optional<StatisticsContent> StatisticsContent::read(OpenBook& book, LearningRecord& record, const std::string& key,
                                                         QWidget* parent)
{
    const std::int32_t day = today();
    std::optional<BookFigures> figures;
    QString fault;
    std::vector<QString> weakTexts;
    try {
        try {
            figures.emplace(BookFigures::of(book, record, key, day));
        } catch (const LearningRecord::Error& error) {
            fault = QString::fromStdString(error.describe()) + QStringLiteral("日ごとの数字は表示できません。");
            figures.emplace(book.records(), std::span<const DayFigure>(), day);
        }
        for (const WeakQuestion& weak : figures->weakest()) {
            Question question;
            book.readTexts(weak.index, question);
            weakTexts.push_back(firstLine(question));
        }
    } catch (const Book::Error& error) {
        MessageBox::warning(parent, QString::fromUtf8(error.message));
        return std::nullopt;
    }
    const QString name = QFileInfo(QString::fromStdString(book.indexPath())).completeBaseName();
    return StatisticsContent{std::move(*figures), std::move(weakTexts), name, fault};
}

template std::optional<StatisticsContent> StatisticsContent::read<QuizBook>(QuizBook&, LearningRecord&,
                                                                            const std::string&, QWidget*);
template std::optional<StatisticsContent> StatisticsContent::read<EditBook>(EditBook&, LearningRecord&,
                                                                            const std::string&, QWidget*);

} // namespace sumire
