// What the introduction step remembers of the case between its openings.
#pragma once

#include <QString>

namespace qvx {

// What the introduction step remembers of the case between its openings (not kept by the case file): the
// question it composed last (a question the user wrote survives the next opening) and the marks of its two
// buttons. New and a load start it afresh.
struct IntroductionState {
    QString LastComposedQuestion;
    bool QuestionFormulated = false; // "Сформулировать вопрос" was confirmed
    bool SignersChosen = false;      // "Выбор экспертов" was confirmed
    bool operator==(const IntroductionState&) const = default;
};

} // namespace qvx
