#include "platform/base/BibliotecaSobDemanda.h"

#include "platform/base/PastaDoPrograma.h"

#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>

namespace {
// Opens the library at `caminho` and fills the slots; which of the two texts
// to give is the caller's: `semArquivo` when it does not open, `semFuncao`
// (its lowest place marker left for the function's name) when a function is missing.
QString Abrir(const QByteArray& caminho, const QString& semArquivo, const QString& semFuncao,
              const std::vector<TFuncaoDaBiblioteca>& funcoes) {
    void* h = dlopen(caminho.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!h) return semArquivo;
    for (const TFuncaoDaBiblioteca& f : funcoes) {
        *f.destino = dlsym(h, f.nome);
        if (!*f.destino) return semFuncao.arg(QLatin1String(f.nome));
    }
    return {};
}
}  // namespace

QString AbrirBibliotecaDoSistema(const char* soname, const QString& uso, const QString& pacote,
                                 const std::vector<TFuncaoDaBiblioteca>& funcoes) {
    const QString nome = QString::fromLatin1(soname);
    return Abrir(soname,
                 QStringLiteral("A biblioteca %1, usada para %2, não está instalada neste computador. Instale o pacote %3.")
                     .arg(nome, uso, pacote),
                 QStringLiteral("A biblioteca %1, usada para %2, é de uma versão sem a função %4. Atualize o pacote %3.")
                     .arg(nome, uso, pacote),
                 funcoes);
}

QString AbrirModuloDoPrograma(const QString& arquivo, const QString& uso, const std::vector<TFuncaoDaBiblioteca>& funcoes) {
    const QString caminho = QFileInfo(PastaDoPrograma::Executavel()).absolutePath() + QLatin1Char('/') + arquivo;
    return Abrir(QFile::encodeName(caminho),
                 QStringLiteral("O arquivo %1, usado para %2, está faltando ou danificado na pasta do programa. "
                                "Reinstale o programa.")
                     .arg(caminho, uso),
                 QStringLiteral("O arquivo %1, usado para %2, é de outra versão do programa (falta %3). Reinstale o programa.")
                     .arg(caminho, uso),
                 funcoes);
}
