// TOrvitel's subtitle operations: the form's settings, live custom texts,
// regional settings and log handed to the subtitle functions.

#include "app/Orvitel.h"
#include "subtitles/ExpandTemplate.h"
#include "subtitles/MakeSubtitles.h"
#include "subtitles/VideoFileName.h"

namespace orvitel {

namespace {

TemplateContext ContextOf(const TOrvitel& form) {
  TemplateContext context;
  context.MinSpeed = form.FMinSpeed;
  context.CustomTexts = form.FGpsData ? &form.FGpsData->CustomTexts : nullptr;
  context.Regional = &form.Regional();
  return context;
}

}  // namespace

std::string TOrvitel::ExpandTemplate(const TGpsDataType* record, const std::string& text,
                                     TDateTime now) {
  return orvitel::ExpandTemplate(record, text, now, ContextOf(*this));
}

TDateTime TOrvitel::DecodeVideoFileName(const std::string& name) const {
  return orvitel::DecodeVideoFileName(name);
}

void TOrvitel::MakeSubtitles(const std::string& videoPath) {
  SubtitleSettings settings;
  settings.Track = {FGpsDataDir, FGpsTimeShift, FVideoFileLength};
  for (int n = 1; n <= kTextSlots; ++n) settings.Texts[n] = FTexts[n];
  settings.Template = ContextOf(*this);
  orvitel::MakeSubtitles(videoPath, settings, [this](const std::string& message, int32_t level) {
    WriteLog(message, level);
  });
}

}  // namespace orvitel
