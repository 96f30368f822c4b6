/*
 * Sets up a library on a data directory inside a temporary one and fills books with numbered
 * questions through EditBook.
 */
#include "windowsupport/LibraryFixture.h"

#include "book/EditBook.h"
#include "content/Cp932.h"
#include "support/Contents.h"

#include <sys/stat.h>

namespace sumire::test {

// Members are initialised in the order they are declared, so data can use dir and library can use
// data; the directory itself is made only after all three.
LibraryFixture::LibraryFixture() : data(dir.path() + "/DATA/"), library(data)
{
    ::mkdir(data.c_str(), 0755);
}

std::string LibraryFixture::makeBook(const std::string& name, int questions)
{
    const std::string path = library.createBook(data, name);
    EditBook book{NoticeSink::unheard()};
    book.open(path);
    for (int i = 1; i <= questions; ++i) {
        Question question;
        // The literals are UTF-8 and are converted to CP932 before they become contents.
        question.questionSide.text = makeText(Cp932::fromUtf8("問題" + std::to_string(i)));
        question.answerSide.text = makeText(Cp932::fromUtf8("答え" + std::to_string(i)));
        book.add(question);
    }
    book.close();
    return path;
}

} // namespace sumire::test
