/*
 * Turns the statistics of an open book into plain values for display: the figures, the first line
 * of each weak question, the book's name and the record's fault. A book error met on the way is
 * shown as a warning and gives nullopt instead.
 */
#include "dialogs/StatisticsContent.h"

#include "book/EditBook.h"
#include "book/Question.h"
#include "book/QuizBook.h"
#include "learning/BookStatistics.h"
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
    // Section 0 is the whole text when it has no line break.
    return text.section(QLatin1Char('\n'), 0, 0);
}

} // namespace

template <typename OpenBook>
std::optional<StatisticsContent> StatisticsContent::read(OpenBook& book, LearningRecord& record, const std::string& key,
                                                         QWidget* parent)
{
    try {
        BookStatistics statistics = BookStatistics::read(book, record, key, today());
        std::vector<QString> weakTexts;
        for (const Question& question : statistics.weakQuestions) {
            weakTexts.push_back(firstLine(question));
        }
        // completeBaseName drops the folder and only the last suffix, so a file a.b.c gives a.b.
        // An empty recordFault stands for no fault reported.
        return StatisticsContent{std::move(statistics.figures), std::move(weakTexts),
                                 QFileInfo(QString::fromStdString(book.indexPath())).completeBaseName(),
                                 QString::fromStdString(statistics.recordFault().value_or(std::string()))};
    } catch (const Book::Error& error) {
        MessageBox::warning(parent, QString::fromUtf8(error.message));
        return std::nullopt;
    }
}

// The template's body is in this source file, so other files can link only to the instantiations
// named here; a further book type needs its own.
template std::optional<StatisticsContent> StatisticsContent::read<QuizBook>(QuizBook&, LearningRecord&,
                                                                            const std::string&, QWidget*);
template std::optional<StatisticsContent> StatisticsContent::read<EditBook>(EditBook&, LearningRecord&,
                                                                            const std::string&, QWidget*);

} // namespace sumire
