#pragma once
// The checkout scale of a till (the terminal's LER_PESO and BALANCA_*
// columns), on a serial port. Asked with ENQ, the scale answers STX, five
// characters and ETX: the weight in grams ("01234" is 1,234 kg) or in kg with
// a decimal point ("1.234"), "IIIII" while it is unstable, "NNNNN" below zero
// and "SSSSS" above its capacity. The model number is kept for the log: the
// models offered by the configuration centre speak this one protocol.
#include "platform/base/Decimal.h"
#include "platform/os/PortaSerial.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

// Codes of the last reading when no weight came.
namespace CodigoPesoBalanca {
constexpr int kSemResposta = 0;    // time-out: nothing on the plate, or a scale that does not answer
constexpr int kInstavel = -1;
constexpr int kNegativo = -2;
constexpr int kIlegivel = -9;      // an answer this protocol does not read
constexpr int kSobrepeso = -10;
}  // namespace CodigoPesoBalanca

// The weight (kg) of an answer, or one of the codes above as a negative or zero value.
Decimal InterpretarRespostaBalanca(const QByteArray& resposta);

struct TConfigBalancaPDV {
    int Modelo = 0;
    TConfigPortaSerial Serial;
};

// The terminal's texts as numbers, with the defaults of a blank or wrong text
// (handshake, parity and stop bits 0, data bits 5, speed 9600).
TConfigBalancaPDV ConfigDaBalanca(const QString& marca, const QString& porta, const QString& handshaking,
                                  const QString& paridade, const QString& stopBits, const QString& dataBits,
                                  const QString& velocidade);

class TBalancaPDV {
public:
    TBalancaPDV();
    ~TBalancaPDV();

    TConfigBalancaPDV Config;
    // The weight read and its raw answer, raised by every reading (a weight
    // above zero, or a code in UltimoPesoLido).
    std::function<void(const Decimal& peso, const QString& resposta)> OnLePeso;

    // Opens the port; raises in the operator's words.
    void Ativar();
    void Desativar();
    bool Ativo() const;
    // Asks the weight and waits up to `ms`; returns it (or the code) after OnLePeso.
    Decimal LePeso(int ms);
    Decimal UltimoPesoLido;
    QString UltimaResposta;

private:
    std::unique_ptr<TPortaSerial> m_porta;
};
