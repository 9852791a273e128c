#include "conversion/progress.h"

#include <string>

#include "common/decimal_text.h"
#include "conversion/conversion_context.h"

namespace linkscribe {

void AdvanceFrameProgress(ConversionContext& context) {
    ++context.framesFound;
    context.host.StepProgress();
    context.host.SetCaption(std::string(DecimalText(context.host.ProgressPosition()).View()));
}

}  // namespace linkscribe
