#include "schema/update/Pacote.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <sys/stat.h>
#include <zip.h>

namespace {
struct FecharZip {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using TZip = std::unique_ptr<zip_t, FecharZip>;

TZip Abrir(const QString& arquivo, int flags, QString* erro) {
    int codigo = 0;
    zip_t* z = zip_open(QFile::encodeName(arquivo).constData(), flags, &codigo);
    if (!z && erro) {
        zip_error_t e;
        zip_error_init_with_code(&e, codigo);
        *erro = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
    }
    return TZip(z);
}

// Packages made on Unix keep the executable bit of their programs.
void ManterPermissoes(zip_t* z, zip_uint64_t i, const QString& destino) {
    zip_uint8_t sistema = 0;
    zip_uint32_t atributos = 0;
    if (zip_file_get_external_attributes(z, i, 0, &sistema, &atributos) != 0 || sistema != ZIP_OPSYS_UNIX) return;
    const mode_t modo = (atributos >> 16) & 0755;
    if (modo != 0) ::chmod(QFile::encodeName(destino).constData(), modo);
}

bool ExtrairEntrada(zip_t* z, zip_uint64_t i, const QString& destino, QString& erro) {
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> f(zip_fopen_index(z, i, 0), zip_fclose);
    if (!f) {
        erro = QString::fromUtf8(zip_strerror(z));
        return false;
    }
    QFile saida(destino);
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        erro = saida.errorString();
        return false;
    }
    char bloco[65536];
    zip_int64_t n;
    while ((n = zip_fread(f.get(), bloco, sizeof bloco)) > 0)
        if (saida.write(bloco, n) != n) {
            erro = saida.errorString();
            return false;
        }
    if (n < 0) {
        erro = QString::fromUtf8(zip_file_strerror(f.get()));
        return false;
    }
    return true;
}
}

bool NomeDeEntradaSeguro(const QString& nome) {
    if (nome.isEmpty() || nome.startsWith(QLatin1Char('/')) || nome.contains(QLatin1Char('\\')) ||
        nome.contains(QLatin1Char(':')))
        return false;
    for (const QString& parte : nome.split(QLatin1Char('/')))
        if (parte == QStringLiteral("..")) return false;
    return true;
}

bool ZipValido(const QString& arquivo) { return Abrir(arquivo, ZIP_RDONLY | ZIP_CHECKCONS, nullptr) != nullptr; }

bool ExtrairZip(const QString& arquivo, const QString& pasta, QString& erro) {
    TZip z = Abrir(arquivo, ZIP_RDONLY | ZIP_CHECKCONS, &erro);
    if (!z) return false;
    const QDir raiz(pasta);
    const zip_int64_t total = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < total; ++i) {
        const QString nome = QString::fromUtf8(zip_get_name(z.get(), i, ZIP_FL_ENC_GUESS));
        if (!NomeDeEntradaSeguro(nome)) {
            erro = QStringLiteral("entrada fora da pasta: ") + nome;
            return false;
        }
        const QString destino = raiz.filePath(nome);
        if (nome.endsWith(QLatin1Char('/'))) {
            QDir().mkpath(destino);
            continue;
        }
        QDir().mkpath(QFileInfo(destino).absolutePath());
        if (!ExtrairEntrada(z.get(), i, destino, erro)) return false;
        ManterPermissoes(z.get(), i, destino);
    }
    return true;
}
