#include "core/connection/ClienteFirebird.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <dlfcn.h>
#include <elf.h>

namespace {
// What the ELF header says about a file.
struct TCabecalhoElf {
    bool valido = false;
    int bits = 0;          // 32 or 64
    quint16 maquina = 0;   // e_machine
};

constexpr int BitsDestePrograma = int(sizeof(void*) * 8);

constexpr quint16 MaquinaDestePrograma() {
#if defined(__x86_64__)
    return EM_X86_64;
#elif defined(__aarch64__)
    return EM_AARCH64;
#elif defined(__i386__)
    return EM_386;
#elif defined(__arm__)
    return EM_ARM;
#else
    return EM_NONE;
#endif
}

TCabecalhoElf LerCabecalhoElf(const QString& caminho) {
    TCabecalhoElf c;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return c;
    const QByteArray b = f.read(20);
    if (b.size() < 20 || !b.startsWith(QByteArray(ELFMAG, SELFMAG))) return c;
    const char classe = b.at(EI_CLASS);
    const char dados = b.at(EI_DATA);
    if ((classe != ELFCLASS32 && classe != ELFCLASS64) || (dados != ELFDATA2LSB && dados != ELFDATA2MSB)) return c;
    const auto lo = quint8(b.at(18)), hi = quint8(b.at(19));  // e_machine, in the file's byte order
    c.maquina = dados == ELFDATA2LSB ? quint16(lo | (hi << 8)) : quint16((lo << 8) | hi);
    c.bits = classe == ELFCLASS64 ? 64 : 32;
    c.valido = true;
    return c;
}

QString NomeDaMaquina(quint16 m) {
    switch (m) {
    case EM_386: return QStringLiteral("x86");
    case EM_X86_64: return QStringLiteral("x86-64");
    case EM_ARM: return QStringLiteral("ARM");
    case EM_AARCH64: return QStringLiteral("ARM64");
    default: return QStringLiteral("máquina %1").arg(m);
    }
}

QString Descrever(int bits, quint16 maquina) {
    return QStringLiteral("de %1 bits (%2)").arg(bits).arg(NomeDaMaquina(maquina));
}

QString TextoDeOutraArquitetura(const QString& pasta, const TCabecalhoElf& c) {
    const QString deste = Descrever(BitsDestePrograma, MaquinaDestePrograma());
    return QStringLiteral("O libfbclient.so da pasta do sistema (%1) é %2, e este programa é %3. Troque-o pelo "
                          "libfbclient.so %3 (o da instalação do Firebird para esta máquina).")
        .arg(pasta, Descrever(c.bits, c.maquina), deste);
}

// Loads the library and unloads it at once; empty when it loads, else the loader's text.
QString TentarCarregar(const QString& caminho) {
    dlerror();
    void* h = dlopen(QFile::encodeName(caminho).constData(), RTLD_NOW | RTLD_LOCAL);
    if (h) {
        dlclose(h);
        return {};
    }
    const char* erro = dlerror();
    return erro ? QString::fromLocal8Bit(erro) : QStringLiteral("erro desconhecido");
}
}

QString VersaoDoNomeDaBiblioteca(const QString& nomeArquivo) {
    static const QRegularExpression re(QStringLiteral("\\.so((?:\\.\\d+)+)$"));
    const auto m = re.match(nomeArquivo);
    if (!m.hasMatch()) return {};
    QStringList partes = m.captured(1).mid(1).split('.');
    if (partes.size() < 3) return {};  // "libfbclient.so.2" is the interface number, not the release
    while (partes.size() < 4) partes << QStringLiteral("0");
    return partes.mid(0, 4).join('.');
}

void ConferirClienteFirebird(const QString& caminho, QString& versao, QString& texto) {
    versao.clear();
    texto.clear();
    try {
        const QFileInfo info(caminho);
        const QString pasta = info.absolutePath();
        if (!info.isFile()) {
            texto = QStringLiteral("O arquivo libfbclient.so não está na pasta do sistema (%1). É ele que liga o "
                                   "sistema ao banco de dados Firebird: copie para essa pasta o libfbclient.so de %2 "
                                   "bits.")
                        .arg(pasta, QString::number(BitsDestePrograma));
            return;
        }
        versao = VersaoDoNomeDaBiblioteca(info.canonicalFilePath().isEmpty() ? info.fileName()
                                                                              : QFileInfo(info.canonicalFilePath()).fileName());
        const TCabecalhoElf c = LerCabecalhoElf(caminho);
        if (!c.valido) {
            texto = QStringLiteral("O libfbclient.so da pasta do sistema (%1) não é uma biblioteca válida - o arquivo "
                                   "está corrompido ou incompleto. Copie-o de novo.")
                        .arg(pasta);
            return;
        }
        if (c.bits != BitsDestePrograma || c.maquina != MaquinaDestePrograma()) {
            texto = TextoDeOutraArquitetura(pasta, c);
            return;
        }
        const QString erro = TentarCarregar(caminho);
        if (!erro.isEmpty())
            texto = QStringLiteral("O libfbclient.so%1 da pasta do sistema (%2) não carrega. O Linux respondeu: %3.")
                        .arg(versao.isEmpty() ? QString() : ' ' + versao, pasta, erro);
    } catch (...) {
        // The check only reports.
    }
}
