#include "services/telas/FaturarOSInterativo.h"

#include "access/FrmSupervisor.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/nfe/telas/FrmCadNFe.h"
#include "registers/Moeda.h"
#include "services/OSController.h"
#include "services/os/EdicaoOS.h"
#include "services/telas/FrmReceberOS.h"

namespace {
const QString kAtencao = QString::fromUtf8("Atenção");
const QString kConfirmacao = QString::fromUtf8("Confirmação");

// The note opened for review; true when it ends authorised.
bool RevisarNFeDaOS(TDados& d, int nfe, QWidget* dono) {
    {
        TfrmCadNFe nota(d, nfe, dono);
        nota.exec();
    }
    const QString s = SituacaoDaNFeOS(d, nfe);
    return s == QLatin1String("2") || s == QLatin1String("7");
}

QString PalavraDaSituacaoNFe(const QString& letra) {
    if (letra == QLatin1String("0")) return QStringLiteral("APAGADA");
    if (letra == QLatin1String("3")) return QStringLiteral("CANCELADA");
    if (letra == QLatin1String("5")) return QStringLiteral("INUTILIZADA");
    if (letra == QLatin1String("6")) return QStringLiteral("DENEGADA");
    return QStringLiteral("SITUACAO ") + letra;
}

void EventoFaturamento(TDados& d, int os, const QString& texto) {
    try {
        TOSController::GravarEvento(d, os, QStringLiteral("FATURAMENTO"), texto);
    } catch (const std::exception&) {
    }
}

// Step 4: the parts and materials; false stops the whole flow.
bool FaturarPecas(TDados& d, int os, QWidget* dono) {
    if (!TOSController::OSTemItensNFe(d, os)) return true;
    int nfe = 0, numero = 0;
    const QString sit = TOSController::SituacaoNFeDaOS(d, os, nfe, numero);
    bool oferecer = sit == QLatin1String("X");
    if (sit == QLatin1String("0") || sit == QLatin1String("3") || sit == QLatin1String("5") || sit == QLatin1String("6")) {
        if (Confirmar(kConfirmacao, QStringLiteral("A NF-e vinculada a esta OS esta ") + PalavraDaSituacaoNFe(sit) +
                                        QStringLiteral(".\r\nLiberar a OS e gerar uma NOVA NF-e das pecas/materiais?"))) {
            TOSController::LiberarNFeDaOS(d, os, PalavraDaSituacaoNFe(sit));
            oferecer = true;
        }
    } else if (sit == QLatin1String("1")) {
        if (Confirmar(kConfirmacao, QStringLiteral("A NF-e n. %1 desta OS esta ABERTA aguardando transmissao.\r\nReabrir para "
                                                   "revisao/transmissao agora?")
                                        .arg(numero)) &&
            RevisarNFeDaOS(d, nfe, dono))
            EventoFaturamento(d, os, QStringLiteral("NF-e n. %1 autorizada na Sefaz").arg(numero));
    }
    if (!oferecer) return true;
    if (!Confirmar(kConfirmacao, QStringLiteral("Gerar a NF-e das PECAS e MATERIAIS da OS %1?\r\nA nota sera aberta para revisao "
                                                "antes da transmissao.")
                                     .arg(os)))
        return true;
    const TResultadoFaturamentoOS r = TOSController::FaturarPecasOS(d, os);
    if (!r.Sucesso) {
        Avisar(kAtencao, r.Mensagem);
        return false;
    }
    if (!r.AvisoNaoFaturaveis.isEmpty())
        Avisar(kAtencao, QStringLiteral("Aviso: os itens abaixo NAO tem produto vinculado e ficaram FORA da NF-e:\r\n") +
                             r.AvisoNaoFaturaveis);
    if (RevisarNFeDaOS(d, r.CodigoNFe, dono))
        EventoFaturamento(d, os, QStringLiteral("NF-e n. %1 serie %2 autorizada na Sefaz").arg(r.NumeroNFe).arg(r.SerieNFe));
    else
        Avisar(kAtencao, r.Mensagem + QStringLiteral("\r\nTransmita depois pela tela de NF-e (menu Fiscal > NF-e)."));
    return true;
}

void FaturarServicos(TDados& d, int os) {
    const int n = TOSController::ServicosPendentesNFSe(d, os);
    if (n <= 0) return;
    if (!Confirmar(kConfirmacao, QStringLiteral("Emitir a(s) NFS-e dos SERVICOS da OS %1 (%2 servico(s) pendente(s))?\r\nA "
                                                "transmissao para a prefeitura e imediata.")
                                     .arg(os)
                                     .arg(n)))
        return;
    const TResultadoNFSeOS r = TOSController::FaturarServicosOS(d, os);
    if (r.Sucesso) InformarSucesso(QStringLiteral("NFS-e emitida"), r.Mensagem);
    else if (r.ComErro <= 0) Avisar(kAtencao, r.Mensagem);
    else if (r.ComErro == r.SemResposta) MostrarErro(QStringLiteral("NFS-e sem resposta da prefeitura"), r.Mensagem);
    else MostrarErro(QStringLiteral("NFS-e recusada"), r.Mensagem);
}

void Encerrar(TDados& d, int os) {
    if (TOSController::FaturamentoPendente(d, os) && TOSController::SaldoPendenteOS(d, os) <= Decimal()) {
        if (!Confirmar(QString::fromUtf8("Encerrar sem emissão"),
                       QString::fromUtf8("A OS %1 já está PAGA, mas a nota fiscal ainda não foi emitida.\r\n\r\nO que deseja "
                                         "fazer?\r\n\r\nSIM  =  encerrar a OS como FATURADA sem emitir nota\r\n            (pede a "
                                         "senha do supervisor e fica registrado na linha do tempo).\r\n\r\nNÃO  =  deixar como "
                                         "está e emitir a nota depois\r\n            (botão F9 · Faturar).")
                           .arg(os)))
            return;
        if (!SupervisorAutorizouOS(d, QString::fromUtf8("Encerrar a O.S. como FATURADA sem emitir a nota fiscal."))) return;
        const TResultadoTransicaoOS r = TOSController::MudarStatusPorEspelho(d, os, SituacaoOS::Faturada, true);
        if (!r.Sucesso) {
            Avisar(kAtencao, r.Mensagem);
            return;
        }
        EventoFaturamento(d, os, QStringLiteral("FATURADA SEM EMISSAO de documentos fiscais - autorizada com supervisor (operador ") +
                                     d.vUsuario + QStringLiteral(")"));
        Avisar(kAtencao, QString::fromUtf8("Pronto! A OS foi encerrada como FATURADA sem emissão de nota."));
        return;
    }
    if (TOSController::FaturamentoCompleto(d, os) &&
        Confirmar(kConfirmacao, QStringLiteral("Todos os documentos fiscais da OS estao autorizados.\r\nMarcar a OS como FATURADA?"))) {
        const TResultadoTransicaoOS r = TOSController::MudarStatusPorEspelho(d, os, SituacaoOS::Faturada, false);
        if (!r.Sucesso) Avisar(kAtencao, r.Mensagem);
    }
}
}  // namespace

bool SupervisorAutorizouOS(TDados& d, const QString& motivo) {
    d.vAutorizar = true;
    if (!d.eSupervisor) d.vAutorizar = TFrmSupervisor::Autorizar(motivo);
    return d.vAutorizar;
}

void FaturarOSInterativo(TDados& d, int os, QWidget* dono) {
    const TCabecalhoOS c = LerCabecalhoOS(d, os);
    if (c.Codigo <= 0) {
        Informar(QStringLiteral("Nada encontrado"), QStringLiteral("OS nao encontrada."));
        return;
    }
    const QString sit = c.Situacao;
    if (sit == SituacaoOS::Orcamento) {
        Avisar(kAtencao, QString::fromUtf8("Orçamento não fatura.\r\nAprove o orçamento (F3 na tela da OS) e conclua o serviço antes "
                                           "de faturar."));
        return;
    }
    // Not a success: the order was not billed.
    if (sit != SituacaoOS::Concluida && sit != SituacaoOS::Faturada) {
        Avisar(kAtencao, QStringLiteral("Somente OS CONCLUIDA pode ser faturada.\r\nConclua a OS (F3) antes de faturar."));
        return;
    }
    if (sit == SituacaoOS::Faturada && !TOSController::FaturamentoPendente(d, os)) {
        Avisar(kAtencao, QStringLiteral("A OS %1 ja esta FATURADA.").arg(os));
        return;
    }
    bool nfe = false, nfse = false;
    TOSController::FlagsFaturamentoTipo(d, os, nfe, nfse);
    if (nfe && !FaturarPecas(d, os, dono)) return;
    if (nfse) FaturarServicos(d, os);
    const Decimal saldo = TOSController::SaldoPendenteOS(d, os);
    if (saldo > Decimal() &&
        Confirmar(kConfirmacao, QStringLiteral("A OS %1 tem R$ ").arg(os) + MoedaComMilhar(saldo) +
                                    QStringLiteral(" pendente(s) de recebimento.\r\nDeseja RECEBER agora?")))
        AbrirReceberOS(d, os, dono);
    if (sit == SituacaoOS::Concluida) Encerrar(d, os);
}
