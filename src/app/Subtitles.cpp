// TOrvitel's subtitle operations: the form's settings, live custom texts,
// regional settings and log handed to the subtitle functions.

#include "app/Orvitel.h"
#include "subtitles/ExpandTemplate.h"

namespace orvitel {

std::string TOrvitel::ExpandTemplate(const TGpsDataType* record, const std::string& text,
                                     TDateTime now) {
  TemplateContext context;
  context.MinSpeed = FMinSpeed;
  context.CustomTexts = FGpsData ? &FGpsData->CustomTexts : nullptr;
  context.Regional = &Regional();
  return orvitel::ExpandTemplate(record, text, now, context);
}

}  // namespace orvitel
