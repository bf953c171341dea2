/*
 * Runs backup and restore through Firebird's services manager and asks it for the server's root
 * folder. Rodar carries a job from start to end: Anexar connects, a callback fills the start
 * block, the service is started, and Acompanhar reads its output until it finishes.
 * PastaRaizDoServidor attaches the same way but sends a single query. Engine failures leave the
 * public functions as EBancoDeDados, after the service handle has been released.
 */
#include "platform/db/Servicos.h"

#include "platform/db/FbInterno.h"

#include <algorithm>

using namespace FbInterno;

namespace {
QByteArray Gerenciador(const TParametrosConexao& p) {
    const QString servidor = p.Valor(QStringLiteral("Server")).trimmed();
    // Without a server the bare name reaches the local engine; with server "caixa" and port 3051
    // the result is "caixa/3051:service_mgr". A blank port is left out, so the client library
    // applies its default.
    if (servidor.isEmpty()) return QByteArrayLiteral("service_mgr");
    const QString porta = p.Valor(QStringLiteral("Port")).trimmed();
    return (servidor + (porta.isEmpty() ? QString() : QLatin1Char('/') + porta) + QStringLiteral(":service_mgr")).toUtf8();
}

// Reads the service's output line by line until it ends; a failure of the
// service comes back as the status of the query.
void Acompanhar(Firebird::IService* svc, const TLinhaDoServico& linha) {
    Status st;
    const unsigned char pedido[] = {isc_info_svc_line};
    unsigned char buf[16384];
    for (;;) {
        svc->query(&st, 0, nullptr, sizeof pedido, pedido, sizeof buf, buf);
        const unsigned char* p = buf;
        // Not an end of output: the service is asked again.
        if (*p == isc_info_truncated || *p == isc_info_data_not_ready) continue;
        if (*p++ != isc_info_svc_line) return;
        // The length takes two bytes, low byte first: 0x05 0x01 is 261 bytes of text.
        const int n = p[0] | (p[1] << 8);
        p += 2;
        // An empty line means the end, unless the byte after it says that data is not ready yet.
        if (n == 0) {
            if (*p == isc_info_data_not_ready) continue;
            return;
        }
        if (linha) linha(QString::fromUtf8(reinterpret_cast<const char*>(p), n));
    }
}

Firebird::IService* Anexar(const TParametrosConexao& params) {
    Status st;
    Bloco spb(Firebird::IXpbBuilder::SPB_ATTACH);
    spb.Texto(isc_spb_user_name, params.Valor(QStringLiteral("User_Name")).toUtf8());
    spb.Texto(isc_spb_password, params.Valor(QStringLiteral("Password")).toUtf8());
    // Taken after the block is filled, so a failure while building the block has no provider
    // reference to give back. From here both the normal and the failing path release it.
    Firebird::IProvider* prov = ProvedorFirebird();
    const QByteArray nome = Gerenciador(params);
    Firebird::IService* svc = nullptr;
    try {
        svc = prov->attachServiceManager(&st, nome.constData(), spb.Tamanho(), spb.Dados());
    } catch (...) {
        prov->release();
        throw;
    }
    prov->release();
    return svc;
}

void Rodar(const TParametrosConexao& params, const std::function<void(Firebird::IXpbBuilder&)>& montar,
           const TLinhaDoServico& linha) {
    Firebird::IService* svc = nullptr;
    try {
        Status st;
        svc = Anexar(params);
        // The start block is disposed of on both paths, and a failure in `montar` or `start` goes
        // on to the outer catch, which converts it.
        Firebird::IXpbBuilder* inicio =
            MestreFirebird()->getUtilInterface()->getXpbBuilder(&st, Firebird::IXpbBuilder::SPB_START, nullptr, 0);
        try {
            montar(*inicio);
            svc->start(&st, inicio->getBufferLength(&st), inicio->getBuffer(&st));
        } catch (...) {
            inicio->dispose();
            throw;
        }
        inicio->dispose();
        Acompanhar(svc, linha);
        svc->detach(&st);
        // A successful detach has already released the interface; clearing the pointer keeps the
        // catch below from releasing it again.
        svc = nullptr;
    } catch (const Firebird::FbException& e) {
        EBancoDeDados erro = Converter(e);
        if (svc) svc->release();
        throw erro;
    }
}
}

void BackupFirebird(const TParametrosConexao& params, const QString& banco, const QString& arquivoBackup,
                    const TLinhaDoServico& linha) {
    Rodar(params, [&](Firebird::IXpbBuilder& b) {
        Status st;
        // The action tag comes first because it tells the service how to read what follows.
        b.insertTag(&st, isc_action_svc_backup);
        b.insertString(&st, isc_spb_dbname, banco.toUtf8().constData());
        b.insertString(&st, isc_spb_bkp_file, arquivoBackup.toUtf8().constData());
        // Asks for progress lines, which are what `linha` receives.
        b.insertTag(&st, isc_spb_verbose);
    }, linha);
}

void RestoreFirebird(const TParametrosConexao& params, const QString& arquivoBackup, const QString& banco,
                     const TLinhaDoServico& linha) {
    Rodar(params, [&](Firebird::IXpbBuilder& b) {
        Status st;
        b.insertTag(&st, isc_action_svc_restore);
        b.insertString(&st, isc_spb_bkp_file, arquivoBackup.toUtf8().constData());
        b.insertString(&st, isc_spb_dbname, banco.toUtf8().constData());
        b.insertTag(&st, isc_spb_verbose);
        // With the create option the service refuses an existing database file; the replace option
        // would overwrite it.
        b.insertInt(&st, isc_spb_options, isc_spb_res_create);
    }, linha);
}

QString PastaRaizDoServidor(const TParametrosConexao& params) {
    Firebird::IService* svc = nullptr;
    try {
        Status st;
        svc = Anexar(params);
        const unsigned char pedido[] = {isc_info_svc_get_env};
        unsigned char buf[1024];
        svc->query(&st, 0, nullptr, sizeof pedido, pedido, sizeof buf, buf);
        QString raiz;
        if (buf[0] == isc_info_svc_get_env) {
            const int n = buf[1] | (buf[2] << 8);
            // Three of the 1024 bytes hold the tag and length, so at most 1021 are read as text.
            // Another tag in the reply gives an empty folder name.
            raiz = QString::fromUtf8(reinterpret_cast<const char*>(buf + 3), std::min(n, int(sizeof buf) - 3));
        }
        svc->detach(&st);
        return raiz;
    } catch (const Firebird::FbException& e) {
        EBancoDeDados erro = Converter(e);
        if (svc) svc->release();
        throw erro;
    }
}
