// The texts the monkey types and pastes: the fuzz corpus, odd entries
// picked by hand, random numbers and garbage, invalid UTF-8 turned into
// text, blanks only, the empty text, and texts of a megabyte.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "tests/monkey/monkey_random.h"

namespace skyloom::monkey {

struct Text_Choice {
    QString text;
    std::string kind;  // where it comes from, for the event's description
    bool huge = false;
};

class Text_Pool {
public:
    // Reads every file under corpus_dir as one text. An empty or missing
    // corpus leaves Corpus_Size() at 0, which the session reports as a
    // failure.
    explicit Text_Pool(const QString& corpus_dir);

    // Huge texts come up only when allowed, and then rarely: pasting a
    // megabyte costs the toolkit tens of milliseconds.
    Text_Choice Pick(Monkey_Random& random, bool allow_huge) const;

    std::size_t Corpus_Size() const { return corpus_.size(); }

private:
    std::vector<Text_Choice> corpus_;
    std::vector<QString> odd_;
    std::vector<QString> invalid_utf8_;
    std::vector<QString> blanks_;
    std::vector<Text_Choice> huge_;
};

} // namespace skyloom::monkey
