#include "core/connection/ClienteFirebird.h"
#include "platform/db/MotorFirebird.h"
#include "support/Ambiente.h"
#include "support/CifraDeTeste.h"

#include <QFileInfo>
#include <elf.h>
#include <gtest/gtest.h>

namespace {
// The first bytes of an ELF file of the given class and machine (little endian), then junk.
QByteArray Elf(int classe, quint16 maquina) {
    QByteArray b(ELFMAG, SELFMAG);
    b.append(char(classe));
    b.append(char(ELFDATA2LSB));
    b.append(char(EV_CURRENT));
    b.append(QByteArray(9, '\0'));
    b.append(char(ET_DYN)).append('\0');
    b.append(char(maquina & 0xFF)).append(char(maquina >> 8));
    b.append(QByteArray(200, '\x11'));
    return b;
}

class ClienteFirebird : public TesteComPasta {
protected:
    QString versao, texto;
    QString PastaSemBarra() const { return QFileInfo(NaPasta("x")).absolutePath(); }
};
}

TEST_F(ClienteFirebird, BibliotecaEmUsoEstaBoa) {
    const QString caminho = CaminhoDoClienteFirebird();
    ASSERT_FALSE(caminho.isEmpty());
    ConferirClienteFirebird(caminho, versao, texto);
    EXPECT_TRUE(texto.isEmpty()) << texto.toStdString();
    EXPECT_EQ(versao, VersaoDoNomeDaBiblioteca(QFileInfo(caminho).fileName()));
}

TEST_F(ClienteFirebird, ArquivoFaltando) {
    ConferirClienteFirebird(NaPasta("libfbclient.so"), versao, texto);
    EXPECT_EQ(texto, QStringLiteral("O arquivo libfbclient.so não está na pasta do sistema (%1). É ele que liga o "
                                    "sistema ao banco de dados Firebird: copie para essa pasta o libfbclient.so de 64 "
                                    "bits.")
                         .arg(PastaSemBarra()));
}

TEST_F(ClienteFirebird, OutraArquiteturaOuArquivoQueNaoEhBiblioteca) {
    const struct {
        const char* nome;
        QByteArray bytes;
        QString esperado;
    } casos[] = {
        {"32 bits", Elf(ELFCLASS32, EM_386),
         QStringLiteral("O libfbclient.so da pasta do sistema (%1) é de 32 bits (x86), e este programa é de 64 bits "
                        "(x86-64). Troque-o pelo libfbclient.so de 64 bits (x86-64) (o da instalação do Firebird para "
                        "esta máquina).")},
        {"ARM", Elf(ELFCLASS64, EM_AARCH64),
         QStringLiteral("O libfbclient.so da pasta do sistema (%1) é de 64 bits (ARM64), e este programa é de 64 bits "
                        "(x86-64). Troque-o pelo libfbclient.so de 64 bits (x86-64) (o da instalação do Firebird para "
                        "esta máquina).")},
        {"texto", QByteArray("isto nao e uma biblioteca"),
         QStringLiteral("O libfbclient.so da pasta do sistema (%1) não é uma biblioteca válida - o arquivo está "
                        "corrompido ou incompleto. Copie-o de novo.")},
        {"vazio", QByteArray(),
         QStringLiteral("O libfbclient.so da pasta do sistema (%1) não é uma biblioteca válida - o arquivo está "
                        "corrompido ou incompleto. Copie-o de novo.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        GravarBytes(NaPasta("libfbclient.so.3.0.11"), c.bytes);
        ConferirClienteFirebird(NaPasta("libfbclient.so.3.0.11"), versao, texto);
        EXPECT_EQ(texto, c.esperado.arg(PastaSemBarra()));
        EXPECT_EQ(versao, "3.0.11.0");
    }
}

TEST_F(ClienteFirebird, BibliotecaDaMesmaArquiteturaQueNaoCarrega) {
    GravarBytes(NaPasta("libfbclient.so.4.0.5"), Elf(ELFCLASS64, EM_X86_64));
    ConferirClienteFirebird(NaPasta("libfbclient.so.4.0.5"), versao, texto);
    const QString inicio = QStringLiteral("O libfbclient.so 4.0.5.0 da pasta do sistema (%1) não carrega. O Linux respondeu: ")
                               .arg(PastaSemBarra());
    EXPECT_TRUE(texto.startsWith(inicio)) << texto.toStdString();
    EXPECT_GT(texto.size(), inicio.size() + 2);  // the loader's own text follows
}

TEST(VersaoDaBiblioteca, PeloNomeDoArquivo) {
    EXPECT_EQ(VersaoDoNomeDaBiblioteca("libfbclient.so.3.0.11"), "3.0.11.0");
    EXPECT_EQ(VersaoDoNomeDaBiblioteca("libfbclient.so.4.0.5.3100"), "4.0.5.3100");
    EXPECT_EQ(VersaoDoNomeDaBiblioteca("libfbclient.so.2"), "");
    EXPECT_EQ(VersaoDoNomeDaBiblioteca("libfbclient.so"), "");
}
