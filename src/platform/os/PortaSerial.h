#pragma once
// A serial port opened with termios: the checkout scale talks through one.
// The settings arrive as the terminal keeps them (numbers as text in the
// database); a port that cannot be opened or set raises an Excecao in the
// operator's words.
#include <QByteArray>
#include <QString>
#include <termios.h>

struct TConfigPortaSerial {
    QString Porta;            // "ttyUSB0", "/dev/ttyS0" or "COM1" (ttyS0)
    int Velocidade = 9600;    // bps
    int BitsDeDados = 8;      // 5 to 8
    int Paridade = 0;         // 0 none, 1 odd, 2 even, 3 mark, 4 space
    int BitsDeParada = 0;     // 0 one, 1 one and a half (two here), 2 two
    int ControleDeFluxo = 0;  // 0 none, 1 XON/XOFF, 2 RTS/CTS, 3 DTR/DSR
};

// The device path of a port name; empty when the name does not lead to a
// device under /dev (a setting never opens any other file).
QString CaminhoDaPortaSerial(const QString& porta);

// The raw-mode settings of `config` written into `t`; false for a speed
// this computer's ports do not take.
bool AplicarConfigSerial(const TConfigPortaSerial& config, termios& t);

class TPortaSerial {
public:
    explicit TPortaSerial(TConfigPortaSerial config);
    ~TPortaSerial();
    TPortaSerial(const TPortaSerial&) = delete;
    TPortaSerial& operator=(const TPortaSerial&) = delete;

    void Abrir();
    void Fechar();
    bool Aberta() const { return m_fd >= 0; }
    const TConfigPortaSerial& Config() const { return m_config; }
    // Drops what arrived and was not read yet.
    void DescartarEntrada();
    void Escrever(const QByteArray& bytes);
    // Reads until the byte `fim` arrives or `ms` milliseconds pass; returns what came.
    QByteArray LerAte(char fim, int ms);

private:
    void Configurar();
    TConfigPortaSerial m_config;
    QString m_caminho;
    int m_fd = -1;
};
