// The serial port over termios, against a pseudo-terminal playing the device.
#include "platform/base/Excecao.h"
#include "platform/os/PortaSerial.h"
#include "sim/balanca/BalancaSimulada.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

namespace {
// Names that lead to no device give an empty path, including one that starts with /dev/ but climbs
// out of it with "..". This is stricter than the printer's CaminhoDaPorta, which returns "COM0" as
// it came.
TEST(PortaSerial, ONomeDaPortaSoLevaAUmAparelhoDeDev) {
    const struct {
        const char* porta;
        const char* caminho;
    } casos[] = {
        {"ttyUSB0", "/dev/ttyUSB0"},   {"COM1", "/dev/ttyS0"},     {"com10", "/dev/ttyS9"},
        {"/dev/ttyACM1", "/dev/ttyACM1"}, {" ttyS2 ", "/dev/ttyS2"}, {"", ""},
        {"COM0", ""},                  {"COMX", ""},               {"../etc/passwd", ""},
        {"/etc/passwd", ""},           {"/dev/../etc/shadow", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CaminhoDaPortaSerial(QString::fromUtf8(c.porta)), QString::fromUtf8(c.caminho)) << c.porta;
}

TEST(PortaSerial, AsConfiguracoesDoTerminalViramOsSinaisDaPorta) {
    // Parity runs 0 none, 1 odd, 2 even, 3 mark, 4 space, the last two needing CMSPAR. Stop bits 1
    // and 2 both set CSTOPB. Flow 1 is by characters (IXON, IXOFF) and 2 by wires (CRTSCTS); 3
    // turns on neither.
    const struct {
        int bits, paridade, parada, fluxo;
        tcflag_t tamanho, cflagLigados, cflagDesligados, iflagLigados;
    } casos[] = {
        {8, 0, 0, 0, CS8, 0, PARENB | CSTOPB | CRTSCTS, 0},
        {7, 1, 0, 0, CS7, PARENB | PARODD, CMSPAR, 0},
        {7, 2, 2, 0, CS7, PARENB | CSTOPB, PARODD | CMSPAR, 0},
        {8, 3, 1, 2, CS8, PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS, 0, 0},
        {6, 4, 0, 1, CS6, PARENB | CMSPAR, PARODD | CRTSCTS, IXON | IXOFF},
        {5, 0, 0, 3, CS5, 0, PARENB | CRTSCTS, 0},
    };
    for (const auto& c : casos) {
        TConfigPortaSerial config;
        config.BitsDeDados = c.bits;
        config.Paridade = c.paridade;
        config.BitsDeParada = c.parada;
        config.ControleDeFluxo = c.fluxo;
        termios t{};
        // Starts with these flags on, so a flag expected to be off proves that it was cleared and
        // not merely left alone.
        t.c_cflag = PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS;
        ASSERT_TRUE(AplicarConfigSerial(config, t));
        // The size is a field of several bits, so the whole field is compared under its mask.
        EXPECT_EQ(t.c_cflag & CSIZE, c.tamanho) << c.bits;
        EXPECT_EQ(t.c_cflag & c.cflagLigados, c.cflagLigados) << c.paridade << c.parada << c.fluxo;
        EXPECT_EQ(t.c_cflag & c.cflagDesligados, tcflag_t(0)) << c.paridade << c.parada << c.fluxo;
        EXPECT_EQ(t.c_iflag & (IXON | IXOFF), c.iflagLigados) << c.fluxo;
    }
    TConfigPortaSerial config;
    // termios has no constant for 56000, so the configuration is refused instead of rounded to a
    // neighbouring speed.
    config.Velocidade = 56000;
    termios t{};
    EXPECT_FALSE(AplicarConfigSerial(config, t));
}

TEST(PortaSerial, AbreOAparelhoNaVelocidadeDoTerminalEConversaComEle) {
    TBalancaSimulada balanca;
    TConfigPortaSerial c;
    c.Porta = balanca.Porta();
    c.Velocidade = 4800;
    c.BitsDeParada = 2;
    c.ControleDeFluxo = 2;
    TPortaSerial porta(c);
    porta.Abrir();
    // A pseudo-terminal keeps the speed, stop bits and flow control it is given.
    const int fd = ::open(balanca.Porta().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios t{};
    ASSERT_EQ(::tcgetattr(fd, &t), 0);
    ::close(fd);
    EXPECT_EQ(::cfgetispeed(&t), speed_t(B4800));
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    EXPECT_TRUE(t.c_cflag & CRTSCTS);
    porta.Escrever(QByteArray(1, 0x05));
    // The answer includes the terminator 0x03. The literal is split because the zeros after \x02
    // would otherwise be read as part of the escape.
    EXPECT_EQ(porta.LerAte(0x03, 2000), QByteArray("\x02" "00000\x03"));
}

TEST(PortaSerial, UmAparelhoMudoDevolveVazioNoPrazo) {
    TBalancaSimulada balanca;
    balanca.Calar();
    TConfigPortaSerial c;
    c.Porta = balanca.Porta();
    TPortaSerial porta(c);
    porta.Abrir();
    porta.Escrever(QByteArray(1, 0x05));
    EXPECT_TRUE(porta.LerAte(0x03, 150).isEmpty());
    // The request did arrive, so the empty answer comes from the silence and not from a failed
    // write.
    EXPECT_EQ(balanca.Pedidos(), 1);
}

TEST(PortaSerial, RecusasEmPortugues) {
    TBalancaSimulada balanca;
    // The last case uses a port that exists, leaving the speed as the only reason to refuse.
    const struct {
        QString porta;
        int velocidade;
        const char* trecho;
    } casos[] = {
        {QStringLiteral("/dev/ttyNAOEXISTE9"), 9600, "não abriu"},
        {QStringLiteral("/tmp/balanca"), 9600, "não é uma porta deste computador"},
        {balanca.Porta(), 14400, "velocidade de 14400 bps não é aceita"},
    };
    for (const auto& c : casos) {
        TConfigPortaSerial config;
        config.Porta = c.porta;
        config.Velocidade = c.velocidade;
        TPortaSerial porta(config);
        try {
            porta.Abrir();
            // Records the failure and goes on to the next case, where FAIL would leave the test.
            ADD_FAILURE() << c.trecho;
        } catch (const Excecao& e) {
            EXPECT_TRUE(e.Mensagem().contains(QString::fromUtf8(c.trecho))) << e.Mensagem().toStdString();
            // A refused opening must leave the port closed.
            EXPECT_FALSE(porta.Aberta());
        }
    }
}
}  // namespace
