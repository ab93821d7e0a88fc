#pragma once
// Property ids the messaging layer reads, by their MAPI names.

#include "pst/ltp/property_value.h"

namespace pst::messaging::tag {

using ltp::PropId;

// Message store
inline constexpr PropId kIpmSubtreeEntryId = 0x35E0;
inline constexpr PropId kPstPassword = 0x67FF;  // check value of the store's password

// Common
inline constexpr PropId kDisplayName = 0x3001;

// Folder
inline constexpr PropId kContentCount = 0x3602;
inline constexpr PropId kContentUnreadCount = 0x3603;
inline constexpr PropId kSubfolders = 0x360A;
inline constexpr PropId kContainerClass = 0x3613;

// Message
inline constexpr PropId kMessageClass = 0x001A;
inline constexpr PropId kSubject = 0x0037;
inline constexpr PropId kClientSubmitTime = 0x0039;
inline constexpr PropId kSenderName = 0x0C1A;
inline constexpr PropId kSenderEmailAddress = 0x0C1F;
inline constexpr PropId kMessageDeliveryTime = 0x0E06;
inline constexpr PropId kMessageFlags = 0x0E07;
inline constexpr PropId kMessageSize = 0x0E08;
inline constexpr PropId kCreationTime = 0x3007;
inline constexpr PropId kSenderSmtpAddress = 0x5D01;
inline constexpr PropId kBody = 0x1000;
inline constexpr PropId kRtfCompressed = 0x1009;
inline constexpr PropId kHtml = 0x1013;
inline constexpr PropId kInternetMessageId = 0x1035;

// Attachment
inline constexpr PropId kAttachDataObject = 0x3701;  // PidTagAttachDataBinary shares the id
inline constexpr PropId kAttachFilename = 0x3704;
inline constexpr PropId kAttachMethod = 0x3705;
inline constexpr PropId kAttachLongFilename = 0x3707;

// Name-to-id map
inline constexpr PropId kNameidBucketCount = 0x0001;
inline constexpr PropId kNameidStreamGuid = 0x0002;
inline constexpr PropId kNameidStreamEntry = 0x0003;
inline constexpr PropId kNameidStreamString = 0x0004;

}  // namespace pst::messaging::tag
