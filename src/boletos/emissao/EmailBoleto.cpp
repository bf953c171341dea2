#include "boletos/emissao/EmailBoleto.h"

#include "boletos/ConfigCobranca.h"
#include "boletos/RegrasBoleto.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/nfe/EmailSMTP.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/net/ClienteSmtp.h"

#include <QFileInfo>

namespace {
const QString kBoleto = QStringLiteral("Boleto");

QString EmailDaEmpresa(TDados& d) {
    TConsulta q(d.Conexao, QStringLiteral("select EMAIL from EMPRESA where CODIGO = :C"));
    q.Param(QStringLiteral("C")) = d.idEmpresa;
    q.Abrir();
    return q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed().toLower();
}
}  // namespace

bool EnviarBoletosPorEmail(TDados& d, const QStringList& pdfs, const QString& email, const QString& cliente,
                           const QString& arquivoCAs) {
    const QString daEmpresa = EmailDaEmpresa(d);
    if (daEmpresa.isEmpty()) {
        LogAviso(kBoleto, QStringLiteral("boleto nao enviado por e-mail: a empresa nao tem e-mail"), cliente);
        return false;
    }
    const TConfigSMTP config = EmailSMTP::LerConfigSMTP(d.Conexao, d.idEmpresa);
    TMensagemEmail m;
    m.remetente = config.Usuario;
    m.nomeRemetente = cliente;
    m.para << (email.trimmed().isEmpty() ? daEmpresa : email.trimmed().toLower());
    m.assunto = QStringLiteral("Boleto -") + cliente;
    QStringList corpo{QString::fromUtf8("SEGUE EM ANEXO BOLETO DE COBRANÇA")};
    for (const QString& p : pdfs) {
        if (QFileInfo(p).isFile())
            m.anexos << p;
        else
            corpo << p;
    }
    m.corpo = corpo.join(QStringLiteral("\r\n"));
    // The bank's own PDFs are the boleto itself: shown within the message.
    TConfigCobranca cobranca;
    m.anexosEmLinha = LerConfigCobranca(d, cobranca) && regras_boleto::BoletoSoPorPdfDoBanco(cobranca.TipoCobranca);
    LogPasso(kBoleto, m.anexosEmLinha ? QStringLiteral("enviando o PDF do banco por e-mail") : QStringLiteral("enviando o boleto por e-mail"),
             QStringLiteral("%1 boleto(s)").arg(pdfs.size()));
    TContaSmtp conta = EmailSMTP::AplicarConfigSMTP(config);
    conta.arquivoCAs = arquivoCAs;
    QString erro;
    if (!ClienteSmtp::Enviar(conta, m, &erro)) {
        LogErro(kBoleto, QStringLiteral("boleto nao enviado por e-mail"), erro);
        const QString conselho = EmailSMTP::ExplicarErroSMTP(erro);
        throw Excecao(conselho.isEmpty() ? erro : conselho + QString::fromUtf8("\r\n\r\nDetalhe técnico: ") + erro);
    }
    LogInfo(kBoleto, QStringLiteral("boleto enviado por e-mail"), QStringLiteral("%1 boleto(s) para %2").arg(pdfs.size()).arg(m.para.join(", ")));
    return true;
}

void OferecerBoletosPorEmail(TDados& d, const QList<int>& titulos, const QStringList& pdfs) {
    // Without the company's own address nothing could be sent: not offered.
    if (titulos.isEmpty() || pdfs.isEmpty() || EmailDaEmpresa(d).isEmpty()) return;
    if (!Confirmar(QStringLiteral("Boleto"), QStringLiteral("Deseja enviar boleto(s) para o email do cliente?"))) return;
    TConsulta q(d.Conexao, QStringLiteral("select TRIM(COALESCE(P.EMAIL1, '')), TRIM(COALESCE(P.RAZAO, '')) from CRECEBER C "
                                          "left join PESSOA P on P.CODIGO = C.FKCLIENTE where C.CODIGO = :C"));
    q.Param(QStringLiteral("C")) = titulos.first();
    q.Abrir();
    QString email = q.Vazia() ? QString() : q.Campo(0).ComoTexto();
    const QString cliente = q.Vazia() ? QString() : q.Campo(1).ComoTexto();
    if (!PedirTexto(QStringLiteral("Boleto"), QString::fromUtf8("O boleto vai para este endereço."), QStringLiteral("E-mail do cliente"),
                    email, 100))
        return;
    try {
        if (!EnviarBoletosPorEmail(d, pdfs, email, cliente))
            return void(Avisar(QStringLiteral("Boleto"), QString::fromUtf8("A empresa não tem e-mail cadastrado: o boleto não foi enviado. "
                                                                           "Informe o e-mail no cadastro da empresa.")));
        InformarSucesso(QStringLiteral("Boleto"), QString::fromUtf8("Boleto(s) enviado(s) para ") +
                                                      (email.trimmed().isEmpty() ? EmailDaEmpresa(d) : email.trimmed().toLower()) +
                                                      QLatin1Char('.'));
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Boleto"), MensagemDaExcecao(e));
    }
}
