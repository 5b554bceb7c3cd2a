#pragma once

#include <cstdint>

namespace Velorix
{
// Message types of the unit's protocol. Every message is: type (1 byte),
// payload length n (1 byte), n payload bytes; at most 64 bytes in all.
enum MessageType : uint8_t
{
    FIRMWARE_START = 0xB1,
    FIRMWARE_DATA = 0xB2,
    FIRMWARE_END = 0xB3,
    PING = 0xB4,
    VERSION_REQUEST = 0xB5,
    ACK = 0xC0,
    NACK = 0xC1,
    TRANSFER_START = 0xC2,
    TRANSFER_DATA = 0xC3,
    TRANSFER_END = 0xC4,
    READ_REQUEST = 0xC5,
    STORE = 0xC6,
    SET_PARAMETER = 0xC7,
    PROGRAM_CHANGE = 0xC9,
    PROGRAM_REQUEST = 0xCA,
    PROGRAM = 0xCC,
    NOTIFICATION = 0xCE
};

constexpr int maxMessageSize = 64;
constexpr int maxPayloadSize = maxMessageSize - 2;

// The DSP firmware loader's guard constant, sent after the image index in
// FIRMWARE_START; the unit refuses a download without it.
constexpr uint8_t firmwareGuardBytes[4] = { 0x5A, 0xA5, 0x3C, 0xC3 };
} // namespace Velorix
