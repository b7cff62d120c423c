#include <string>

#include "app/Orvitel.h"
#include "core/Cp1251.h"
#include "core/Numbers.h"

namespace orvitel {
namespace {

constexpr int kDaysPerWeek = 7;

// "1024 недели", "2048 недель".
std::string Weeks(int64_t n) {
  const int64_t ones = n % 10;
  const int64_t tens = n % 100;
  const char* word = ones == 1 && tens != 11                              ? "неделя"
                     : ones >= 2 && ones <= 4 && (tens < 12 || tens > 14) ? "недели"
                                                                          : "недель";
  return std::to_string(n) + " " + Cp1251(word);
}

struct NoteLine {
  std::string Text;
  int32_t Level = kLogErrors;
};

NoteLine LogLine(const ReaderNote& note) {
  switch (note.Kind) {
    case ReaderNoteKind::RolloverMapped: {
      const int64_t weeks = WholeDays(note.TakenDate - note.SentDate) / kDaysPerWeek;
      return {Cp1251("Приёмник сообщает дату ") + NoteDate(note.SentDate) +
                  Cp1251(" (сбой счёта недель GPS); используется ") + NoteDate(note.TakenDate) +
                  " (+" + Weeks(weeks) + ")",
              kLogErrors};
    }
    case ReaderNoteKind::ForeignTalker:
      return {Cp1251("Приёмник передаёт RMC только как $") + note.Talker +
                  Cp1251("RMC, которые не принимаются; чтобы принимать их, задайте в [GPS] "
                         "RmcTalkers=") +
                  note.Setting,
              kLogErrors};
    case ReaderNoteKind::BaudRateFound:
      return {Cp1251("Скорость порта найдена: ") + IntToStr(note.BaudRate) + Cp1251(" бод"),
              kLogReports};
  }
  return {};
}

}  // namespace

void TOrvitel::LogReaderNotes() {
  for (ReaderNote& note : FComThread->TakeNotes()) {
    const NoteLine line = LogLine(note);
    WriteLog(line.Text, line.Level);
    if (Findings.FRecent.size() >= TComPortThread::kMaxNotes)
      Findings.FRecent.erase(Findings.FRecent.begin());
    Findings.FRecent.push_back(std::move(note));
    ++Findings.FCount;
  }
}

}  // namespace orvitel
