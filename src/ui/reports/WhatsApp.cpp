#include "ui/reports/WhatsApp.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <unistd.h>

namespace {
// Reason of the last failed queueing, for DescreverResultado.
QString g_ultimoErro;

QString SoDigitos(const QString& texto) {
    QString r;
    for (const QChar ch : texto)
        if (ch >= u'0' && ch <= u'9') r += ch;
    return r;
}

bool NaCopia() {
    const TDados* dados = TDados::Atual();
    return dados && dados->NaCopia();
}

// Target of /proc/<pid>/exe; empty when unreadable (another user's process).
QString ExecutavelDoProcesso(const QString& pid) {
    const QByteArray link = QStringLiteral("/proc/%1/exe").arg(pid).toLocal8Bit();
    char destino[4096];
    const ssize_t n = ::readlink(link.constData(), destino, sizeof destino - 1);
    return n > 0 ? QString::fromLocal8Bit(destino, static_cast<int>(n)) : QString();
}

bool HaProcessoDe(const QString& executavel) {
    const QString alvo = QFileInfo(executavel).canonicalFilePath();
    if (alvo.isEmpty()) return false;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        bool numero = false;
        pid.toLongLong(&numero);
        if (numero && ExecutavelDoProcesso(pid) == alvo) return true;
    }
    return false;
}
}  // namespace

bool TWhatsApp::ServidorAtivo() { return HaProcessoDe(CaminhoServidor()); }

QString TWhatsApp::CaminhoServidor() { return PastaDoPrograma::Arquivo(QStringLiteral("Falador/Falador")); }

bool TWhatsApp::IniciarServidor() {
    const QString programa = CaminhoServidor();
    if (!QFileInfo::exists(programa)) return false;
    if (QProcess::startDetached(programa, {}, QFileInfo(programa).absolutePath())) return true;
    LogAviso(QStringLiteral("WhatsApp"), QStringLiteral("falador nao iniciou"), programa);
    return false;
}

QString TWhatsApp::NormalizarFone(const QString& aFone) {
    QString digitos = SoDigitos(aFone);
    if (digitos.size() == 10 || digitos.size() == 11) digitos.prepend(QStringLiteral("55"));
    if ((digitos.size() == 12 || digitos.size() == 13) && digitos.startsWith(QStringLiteral("55")))
        return digitos + QStringLiteral("@c.us");
    return {};
}

bool TWhatsApp::FoneValido(const QString& aFone) { return !NormalizarFone(aFone).isEmpty(); }

TWhatsResultado TWhatsApp::Enviar(const QString& aFone, const QString& aMensagem, const QString& aAnexo,
                                  const QString& aOrigem, const QString& aNomeCliente, const QString& aEmpresa) {
    g_ultimoErro.clear();
    const QString chat = NormalizarFone(aFone);
    if (chat.isEmpty()) return TWhatsResultado::wrNumeroInvalido;
    const QString nacional = chat.mid(2, chat.size() - 2 - 5);
    try {
        TDados* dados = TDados::Atual();
        if (!dados) throw Excecao(QStringLiteral("modulo de dados ausente"));
        dados->InsereMensagemZap(aAnexo, nacional, aMensagem, QString(), aNomeCliente, aEmpresa, aOrigem);
    } catch (const std::exception& e) {
        g_ultimoErro = ClasseDaExcecao(e) + QStringLiteral(": ") + MensagemDaExcecao(e);
        return TWhatsResultado::wrErro;
    }
    if (NaCopia() || !ServidorAtivo()) return TWhatsResultado::wrEnfileiradaSemServidor;
    return TWhatsResultado::wrEnfileirada;
}

QString TWhatsApp::DescreverResultado(TWhatsResultado aResultado) {
    switch (aResultado) {
    case TWhatsResultado::wrEnfileirada:
        return QStringLiteral("Mensagem na fila do Falador - deve sair em instantes.");
    case TWhatsResultado::wrEnfileiradaSemServidor:
        if (NaCopia()) return QStringLiteral("Mensagem gravada na fila: ela sai quando o servidor voltar.");
        return QStringLiteral("Mensagem gravada na fila, mas o Falador não está aberto.\n"
                              "Ela será enviada assim que ele for iniciado.");
    case TWhatsResultado::wrNumeroInvalido:
        return QStringLiteral("Número inválido. Informe DDD + número (ex.: 48999998888).");
    case TWhatsResultado::wrErro:
        break;
    }
    QString texto = QStringLiteral("Não foi possível gravar a mensagem na fila.");
    if (!g_ultimoErro.isEmpty()) texto += QStringLiteral("\n\nMotivo: ") + g_ultimoErro;
    return texto;
}

void TWhatsApp::AvaliarNumero(const QString& aTexto, TEstadoCampo& aEstado) {
    const QString digitos = SoDigitos(aTexto);
    if (digitos.isEmpty()) {
        aEstado = {QStringLiteral("Informe o DDD e o número, somente números."), TTipoDialogo::tdInfo, false};
    } else if (!FoneValido(digitos)) {
        aEstado = {QStringLiteral("Número incompleto - ex.: 48999998888"), TTipoDialogo::tdAviso, false};
    } else if (NaCopia()) {
        aEstado = {QStringLiteral("Sem o servidor - entra na fila e sai quando ele voltar."), TTipoDialogo::tdAviso, true};
    } else if (ServidorAtivo()) {
        aEstado = {QStringLiteral("Falador conectado - a mensagem sai em instantes."), TTipoDialogo::tdSucesso, true};
    } else {
        aEstado = {QStringLiteral("Falador fechado - entra na fila e sai quando abrir."), TTipoDialogo::tdAviso, true};
    }
}

QString TWhatsApp::SugestaoDoNumero(const QString& aSugestao) {
    const QString digitos = SoDigitos(aSugestao);
    if ((digitos.size() == 12 || digitos.size() == 13) && digitos.startsWith(QStringLiteral("55"))) return digitos.mid(2);
    return digitos;
}

QString TWhatsApp::PedirNumero(const QString& aTitulo, const QString& aSugestao, const QString& aContexto) {
    QString texto = SugestaoDoNumero(aSugestao);
    if (!PedirTexto(aTitulo, aContexto, QStringLiteral("WhatsApp do cliente"), texto, 13, QString(), true,
                    &TWhatsApp::AvaliarNumero, QStringLiteral("Enviar")))
        return {};
    return SoDigitos(texto);
}

bool TWhatsApp::PerguntarEEnviar(const QString& aTitulo, const QString& aSugestaoFone, const QString& aMensagem,
                                 const QString& aAnexo, const QString& aOrigem, const QString& aNomeCliente,
                                 const QString& aEmpresa) {
    const QString numero = PedirNumero(aTitulo, aSugestaoFone, aNomeCliente.trimmed());
    if (numero.isEmpty()) return false;
    GarantirServidor();
    const TWhatsResultado r = Enviar(numero, aMensagem, aAnexo, aOrigem, aNomeCliente, aEmpresa);
    if (r == TWhatsResultado::wrEnfileirada || r == TWhatsResultado::wrEnfileiradaSemServidor) return true;
    Avisar(aTitulo, DescreverResultado(r));
    return false;
}

TDestinoDocumento TWhatsApp::PerguntarDestino(const QString& aTitulo, const QString& aPergunta) {
    const int r = Escolher(aTitulo, aPergunta,
                           {QStringLiteral("Imprimir"), QStringLiteral("Enviar pelo Falador"), QStringLiteral("Cancelar")},
                           {},
                           QStringLiteral("Imprimir sai na impressora do caixa, como de costume; o Falador manda o "
                                          "documento em PDF para o WhatsApp do cliente."),
                           0);
    if (r == 0) return TDestinoDocumento::ddImprimir;
    if (r == 1) return TDestinoDocumento::ddWhatsApp;
    return TDestinoDocumento::ddCancelar;
}

bool TWhatsApp::GarantirServidor() {
    if (ServidorAtivo()) return true;
    if (QFileInfo::exists(CaminhoServidor())) return IniciarServidor();
    Avisar(QStringLiteral("WhatsApp"),
           QStringLiteral("O Falador não foi encontrado nesta instalação.\n\nEsperado em:\n") +
               QDir::toNativeSeparators(CaminhoServidor()) +
               QStringLiteral("\n\nAs mensagens ficam na fila até ele ser instalado."));
    return false;
}
