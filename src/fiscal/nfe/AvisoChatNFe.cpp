#include "fiscal/nfe/AvisoChatNFe.h"

#include "core/data/Dados.h"
#include "core/data/Segredos.h"
#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/net/PedidoHttp.h"

#include <QUrl>
#include <atomic>
#include <mutex>
#include <thread>
#include <condition_variable>

namespace {
std::mutex g_trava;
std::condition_variable g_fim;
int g_emVoo = 0;

QString Dobrar(QString s) {
    static const QString de = QString::fromUtf8("àâêôûãõáéíóúçüñýÀÂÊÔÛÃÕÁÉÍÓÚÇÜÑÝ");
    static const QString para = QStringLiteral("aaeouaoaeioucunyAAEOUAOAEIOUCUNY");
    for (QChar& c : s) {
        const int i = de.indexOf(c);
        if (i >= 0) c = para.at(i);
    }
    return s;
}
}  // namespace

namespace AvisoChatNFe {

QString Texto(TDados& d, const QString& origem, const QString& mensagem, const QString& sistema) {
    QString razao, cnpj;
    TConsulta q(d.Conexao, QStringLiteral("select RAZAO, CNPJ from EMPRESA where CODIGO = :E"));
    q.Param("E").ComoInteiro(d.idEmpresa);
    q.Abrir();
    if (!q.Vazia()) {
        razao = q.Campo(0).ComoTexto();
        cnpj = q.Campo(1).ComoTexto();
    }
    const QString usuario = d.vUsuario.trimmed().isEmpty() ? QStringLiteral("Não Logado") : d.vUsuario;
    const QString terminal = d.nometerminal.trimmed().isEmpty() ? QStringLiteral("Terminal não encontrado") : d.nometerminal;
    return Relogio::Agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral(" - Tendora ") + sistema +
           QStringLiteral(" - Empresa/CNPJ: ") + razao + QLatin1Char('/') + cnpj + QStringLiteral(" - Usuario: ") + usuario +
           QStringLiteral(" - Terminal: ") + terminal + QStringLiteral(" - Origem: ") + origem + QStringLiteral(" - ") + mensagem;
}

QString Endereco(const QString& base, const QString& token, const QString& canal, const QString& texto) {
    QString t = Dobrar(texto);
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return Dobrar(base) + token + QStringLiteral("/SendMessage?chat_id=") + QString::fromLatin1(QUrl::toPercentEncoding(Dobrar(canal))) +
           QStringLiteral("&text=") + QString::fromLatin1(QUrl::toPercentEncoding(t));
}

bool LogTelegramBot(TDados& d, const QString& Origem, const QString& Mensagem, const QString& Sistema) {
    QString token, canal, base;
    try {
        TConsulta q(d.Conexao, QStringLiteral("select first 1 CHAT_BOT_TOKEN, CHAT_BOT_CANAL, CHAT_BOT_ENDERECO from CONFIG"));
        q.Abrir();
        if (q.Vazia()) return false;
        token = LerSegredoOuVazio(q.Campo(0).ComoTexto(), QStringLiteral("CHAT_BOT_TOKEN"), QStringLiteral("NFe")).trimmed();
        canal = q.Campo(1).ComoTexto().trimmed();
        base = q.Campo(2).ComoTexto().trimmed();
    } catch (const std::exception& e) {
        LogAviso(QStringLiteral("NFe"), QStringLiteral("aviso ao chat nao lido"), MensagemDaExcecao(e));
        return false;
    }
    // Without the installation's bot, the company's data stay here.
    if (token.isEmpty() || canal.isEmpty()) return false;
    if (base.isEmpty()) base = QStringLiteral("https://api.telegram.org/bot");
    const QString endereco = Endereco(base, token, canal, Texto(d, Origem, Mensagem, Sistema));
    {
        std::lock_guard l(g_trava);
        ++g_emVoo;
    }
    std::thread([endereco] {
        TPedidoHttp p;
        p.Url = QUrl(endereco, QUrl::StrictMode);
        ExecutarPedidoHttp(p);
        std::lock_guard l(g_trava);
        --g_emVoo;
        g_fim.notify_all();
    }).detach();
    return true;
}

void AguardarAvisos() {
    std::unique_lock l(g_trava);
    g_fim.wait_for(l, std::chrono::seconds(30), [] { return g_emVoo == 0; });
}
}  // namespace AvisoChatNFe
