#include "app/devices/failure_text.h"

#include "app/l10n/current_catalogue.h"
#include "app/service/reply_format_error.h"
#include "app/service/service_error.h"

QString failureText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ServiceError &e) {
        return e.message;
    } catch (const ReplyFormatError &e) {
        return e.text;
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return currentTexts().commonUnknownError();
    }
}
