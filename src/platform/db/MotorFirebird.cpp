#include "platform/db/MotorFirebird.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <dlfcn.h>
#include <firebird/Interface.h>
#include <mutex>
#include <unistd.h>

namespace {
std::once_flag g_uma;
QString g_raiz;

void LigarSeFaltar(const QString& alvo, const QString& link) {
    if (QFileInfo(link).exists() || QFileInfo(link).isSymLink()) return;
    QFile::link(alvo, link);
}

void GravarSeMudou(const QString& caminho, const QByteArray& conteudo) {
    QFile atual(caminho);
    if (atual.open(QIODevice::ReadOnly) && atual.readAll() == conteudo) return;
    QSaveFile f(caminho);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(conteudo);
        f.commit();
    }
}
}

QString PastaFirebirdDoSistema() {
    const QString candidatas[] = {QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0"),
                                  QStringLiteral("/usr/lib/aarch64-linux-gnu/firebird/3.0"),
                                  QStringLiteral("/usr/lib/firebird/3.0"), QStringLiteral("/opt/firebird")};
    for (const QString& c : candidatas)
        if (QFileInfo::exists(c + QStringLiteral("/plugins"))) return c;
    return candidatas[0];
}

void PrepararRaizFirebird() {
    std::call_once(g_uma, [] {
        const QString raiz = QDir::tempPath() + QStringLiteral("/quintavera-firebird-%1").arg(getuid());
        QDir().mkpath(raiz);
        const QString sistema = PastaFirebirdDoSistema();
        for (const char* nome : {"plugins", "intl", "plugins.conf", "firebird.msg"})
            LigarSeFaltar(sistema + '/' + QLatin1String(nome), raiz + '/' + QLatin1String(nome));
        GravarSeMudou(raiz + QStringLiteral("/firebird.conf"),
                      "# Root of this program's embedded engine.\n"
                      "ServerMode = SuperClassic\n");
        GravarSeMudou(raiz + QStringLiteral("/databases.conf"), "");
        qputenv("FIREBIRD", raiz.toLocal8Bit());
        g_raiz = raiz;
    });
}

QString RaizFirebird() { return g_raiz; }

Firebird::IMaster* MestreFirebird() {
    PrepararRaizFirebird();
    static Firebird::IMaster* mestre = Firebird::fb_get_master_interface();
    return mestre;
}

Firebird::IUtil* UtilFirebird() { return MestreFirebird()->getUtilInterface(); }

Firebird::IProvider* ProvedorFirebird() { return MestreFirebird()->getDispatcher(); }

QString CaminhoDoClienteFirebird() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&Firebird::fb_get_master_interface), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath();
    return {};
}
