#include "model/error.h"

namespace tarvel {

std::string DisplayedMessage(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + '.';
    return message;
}

}  // namespace tarvel
