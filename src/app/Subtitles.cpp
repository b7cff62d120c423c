// TOrvitel's subtitle operations: the form's settings, live custom texts,
// regional settings and log handed to the subtitle functions.

#include "app/Orvitel.h"
#include "core/Cp1251.h"
#include "subtitles/ExpandTemplate.h"
#include "subtitles/MakeSubtitles.h"

namespace orvitel {

namespace {

TemplateContext ContextOf(const TOrvitel& form) {
  TemplateContext context;
  context.MinSpeed = form.Settings.FMinSpeed;
  context.CustomTexts = form.Publishing.FGpsData ? &form.Publishing.FGpsData->CustomTexts : nullptr;
  context.Regional = &form.Regional();
  context.MaxText = form.Publishing.FMaxExpandedText;
  return context;
}

}  // namespace

ExpandedText TOrvitel::ExpandTemplate(const TGpsDataType* record, const std::string& text,
                                      TDateTime now) {
  ExpandedText expanded = orvitel::ExpandTemplate(record, text, now, ContextOf(*this));
  if (expanded.Cut && !Publishing.FExpansionCutLogged) {
    Publishing.FExpansionCutLogged = true;
    WriteLog(Cp1251("Текст после подстановки обрезан до ") +
                 std::to_string(Publishing.FMaxExpandedText) + Cp1251(" байт"),
             kLogErrors);
  }
  return expanded;
}

SubtitleResult TOrvitel::MakeSubtitles(const std::string& videoPath) {
  SubtitleSettings settings;
  settings.Track = {Settings.FGpsDataDir, Settings.FGpsTimeShift, Settings.FVideoFileLength};
  for (int n = 1; n <= kTextSlots; ++n) settings.Texts[n] = Settings.FTexts[n];
  settings.Template = ContextOf(*this);
  settings.Encoding = Settings.FSrtEncoding;
  settings.Formats = Settings.FSubtitleFormats;
  return orvitel::MakeSubtitles(
      videoPath, settings,
      [this](const std::string& message, int32_t level) { WriteLog(message, level); });
}

}  // namespace orvitel
