/*
 * Defines the step category with a warning threshold, leaving debug timings off by default.
 */
#include "platform/tasks/step_trace.h"

Q_LOGGING_CATEGORY(lcSteps, "velmora.steps", QtWarningMsg)
