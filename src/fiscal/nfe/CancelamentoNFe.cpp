#include "fiscal/nfe/CancelamentoNFe.h"

#include "catalog/DMEstoque.h"
#include "fiscal/nfe/CabecalhoNFe.h"
#include "core/data/Dados.h"
#include "core/data/Formatacao.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/nfe/AvisoChatNFe.h"
#include "fiscal/nfe/CertificadoLocal.h"
#include "fiscal/nfe/DmNFe.h"
#include "fiscal/nfe/FaturaNFe.h"
#include "fiscal/nfe/TransmissaoNFe.h"
#include "fiscal/nfe/TransmissorNFCe.h"
#include "fiscal/rules/ComponenteNFe.h"
#include "fiscal/rules/RegrasContingenciaNFe.h"
#include "platform/base/EsperaPintando.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "platform/fiscal/EventoNFe.h"
#include "platform/fiscal/ProcNFe.h"
#include "platform/fiscal/Xml.h"

#include <libxml/tree.h>

namespace {
const QString kNFe = QStringLiteral("NFe");
const QString kLinha = QStringLiteral("\r\n");
const QString kVazia = QStringLiteral("\r\n\r\n");

struct TNota {
    int codigo = 0, numero = 0, empresa = 0, venda = 0;
    QString serie, chave, xml, movimento, situacao;
    QDate emissao;
};

TNota Ler(TDados& d, int codigo) {
    TConsulta q(d.Conexao, QStringLiteral("select NUMERO, SERIE, CHAVE, XML, coalesce(FKVENDA, 0), FKEMPRESA, DATA_EMISSAO, MOVIMENTO, "
                                          "SITUACAO from NFE_MASTER where CODIGO = :C"));
    q.Param("C").ComoInteiro(codigo);
    q.Abrir();
    if (q.Vazia()) throw Excecao(QStringLiteral("A NF-e %1 não foi encontrada.").arg(codigo));
    TNota n;
    n.codigo = codigo;
    n.numero = q.Campo(0).ComoInteiro();
    n.serie = q.Campo(1).ComoTexto().trimmed();
    n.chave = q.Campo(2).ComoTexto().trimmed();
    n.xml = q.Campo(3).ComoTexto();
    n.venda = q.Campo(4).ComoInteiro();
    n.empresa = q.Campo(5).ComoInteiro();
    n.emissao = q.Campo(6).ComoData();
    n.movimento = q.Campo(7).ComoTexto().trimmed();
    n.situacao = q.Campo(8).ComoTexto().trimmed();
    return n;
}

void Esperar(int ms) {
    if (Relogio::Congelado()) Relogio::Avancar(ms);
    else EsperarPintando(ms);
}
}  // namespace

TCancelamentoNFe::TCancelamentoNFe(TDados& dados, int nota)
    : d(dados), m_nota(nota), m_pastaCertificados(CertificadoLocal::PastaPadrao()) {}

void TCancelamentoNFe::DefinirLocais(const QString& pastaCertificados, const QString& arquivoCAs, const QString& pastaEsquemas) {
    m_pastaCertificados = pastaCertificados;
    m_arquivoCAs = arquivoCAs;
    m_pastaEsquemas = pastaEsquemas;
}

bool TCancelamentoNFe::Executar() {
    if (m_nota <= 0) return false;
    return Ler(d, m_nota).situacao == QLatin1String("1") ? ExcluirAberta() : Cancelar();
}

bool TCancelamentoNFe::ExcluirAberta() {
    const TNota n = Ler(d, m_nota);
    if (!Confirmar(QStringLiteral("Excluir NF-e aberta"),
                   QStringLiteral("Excluir a NF-e número %1 (série %2)?").arg(n.numero).arg(n.serie) + kVazia +
                       QStringLiteral("Esta nota nunca foi autorizada: não é cancelamento na Sefaz.") + kLinha +
                       QStringLiteral("Se o número ainda for o último da série, ele volta ao contador e a próxima nota o "
                                      "reaproveita; se a série já avançou, será oferecida a inutilização do número na Sefaz.") +
                       kLinha + QStringLiteral("Os itens são excluídos junto e o estoque que a nota baixou volta."),
                   {}, {}, QStringLiteral("Excluir"), QStringLiteral("Manter aberta"), true))
        return false;
    LogPasso(kNFe, QStringLiteral("excluir nota aberta pela lista"), QStringLiteral("numero %1 serie %2").arg(n.numero).arg(n.serie));
    TdmNFe dm(d);
    dm.DefinirPastaCertificados(m_pastaCertificados);
    if (!m_arquivoCAs.isEmpty()) dm.DefinirArquivoCAs(m_arquivoCAs);
    if (!m_pastaEsquemas.isEmpty()) dm.DefinirPastaEsquemas(m_pastaEsquemas);
    return ExcluirNotaAbertaDevolvendoEstoque(d, dm, n.codigo) != enMantidaAberta;
}

bool TCancelamentoNFe::Cancelar() {
    const TNota n = Ler(d, m_nota);
    // A receivable already settled would be deleted by the cancellation.
    {
        TConsulta q(d.Conexao, QStringLiteral("select DOC, SITUACAO from CRECEBER where FK_NFE = :C order by CODIGO"));
        q.Param("C").ComoInteiro(n.codigo);
        q.Abrir();
        for (; !q.Eof(); q.Proximo())
            if (q.Campo(1).ComoTexto().trimmed() != QLatin1String("A")) {
                Avisar(QStringLiteral("Parcela com baixa"),
                       QStringLiteral("A parcela ") + q.Campo(0).ComoTexto().trimmed() +
                           QStringLiteral(" desta NF-e já tem baixa no Contas a Receber.") + kLinha +
                           QStringLiteral("Estorne a baixa antes de cancelar a nota: o cancelamento apaga as parcelas dela."));
                return false;
            }
    }
    std::unique_ptr<TComponenteNFe> comp =
        ComponenteNFeDaEmpresa(d, n.empresa, true, m_pastaCertificados, m_arquivoCAs, m_pastaEsquemas);
    if (!comp) {
        Avisar(QStringLiteral("Atenção"), QStringLiteral("Configure os parametros para emissão da NF-e!"));
        return false;
    }
    QString justificativa;
    if (!PedirTexto(QStringLiteral("Cancelar NF-e %1").arg(n.numero), QStringLiteral("Justificativa do cancelamento"),
                    QStringLiteral("Diga por que a nota está sendo cancelada. A Sefaz exige no mínimo 15 caracteres, e o texto vai "
                                   "no evento de cancelamento."),
                    justificativa, 255, QStringLiteral("Série %1 - o cancelamento fica registrado na Sefaz.").arg(n.serie), false,
                    AvaliarJustificativaSefaz, QStringLiteral("Enviar cancelamento")))
        return false;
    justificativa = justificativa.trimmed();
    if (justificativa.size() < 15) return false;

    // The boletos at the bank are written off before anything is asked of the authority.
    QString fecho;
    IBoletosNFe& boletos = BoletosNFe();
    if (boletos.Existe()) {
        const QString documento = QStringLiteral("NF-e %1").arg(n.numero);
        try {
            const IBoletosNFe::TBaixa online = boletos.BaixarBoletosOnlineDaNFe(n.codigo, documento);
            IBoletosNFe::TBaixa fatura;
            if (online.ok) fatura = boletos.BaixarBoletosDaFaturaNFe(n.codigo, documento, 0);
            if (!online.ok || !fatura.ok) {
                QString texto = online.ok ? fatura.texto : online.texto;
                if (online.quantos > 0)
                    texto += kVazia + QStringLiteral("A cobrança de %1 parcela(s) do Contas a Receber já foi baixada no banco: emita o "
                                                     "boleto de novo pelo Contas a Receber (F7).").arg(online.quantos);
                MostrarErro(QStringLiteral("Não foi cancelada"), texto + kVazia +
                                                                  QStringLiteral("A NF-e NÃO foi cancelada. Resolva a cobrança no banco "
                                                                                 "(ou tente de novo) antes de cancelar."));
                return false;
            }
            if (online.quantos > 0)
                fecho += kVazia + QStringLiteral("A cobrança de %1 parcela(s) já foi baixada no banco antes do pedido: emita o boleto "
                                                 "de novo pelo Contas a Receber (F7).").arg(online.quantos);
            if (fatura.quantos > 0)
                fecho += kVazia + QStringLiteral("O boleto de %1 parcela(s) da fatura já foi baixado no banco antes do pedido: gere de "
                                                 "novo pelo botão Boletos da NF-e.").arg(fatura.quantos);
        } catch (const std::exception& e) {
            LogErro(kNFe, QStringLiteral("cancelamento: baixa do boleto antes do pedido"),
                    QStringLiteral("nota %1: %2").arg(n.numero).arg(MensagemDaExcecao(e)));
            MostrarErro(QStringLiteral("Não foi cancelada"), QStringLiteral("Não foi possível baixar a cobrança no banco: ") +
                                                                 MensagemDaExcecao(e) + kVazia + QStringLiteral("A NF-e NÃO foi cancelada."));
            return false;
        }
    }

    QString motivoEvento;
    try {
        TDocXml doc = LerXmlSeguro(n.xml.toUtf8());
        xmlNode* raiz = RaizXml(doc.get());
        xmlNode* inf = BuscarXml(raiz, "infNFe");
        const QString chave = inf ? AtributoXml(inf, "Id").mid(3) : n.chave;
        xmlNode* emitente = inf ? FilhoXml(inf, "emit") : nullptr;
        AplicarFormaEmissaoNFe(*comp, TipoEmissaoDaChaveNFe(chave));
        TEventoNFe e;
        e.tipo = TTipoEventoNFe::Cancelamento;
        e.tpAmb = comp->Ambiente();
        e.CNPJ = TextoDe(emitente, "CNPJ").trimmed();
        e.CPF = e.CNPJ.isEmpty() ? TextoDe(emitente, "CPF").trimmed() : QString();
        e.chNFe = chave;
        e.dhEvento = Relogio::Agora();
        e.nSeqEvento = 1;
        e.nProt = TextoDe(BuscarXml(raiz, "infProt"), "nProt").trimmed();
        e.xJust = justificativa;
        TDocXml lote = EventoNFe::MontarAssinado({e}, 1, comp->Certificado(), comp->PastaEsquemas());
        const QByteArray envio = XmlDoDocumento(lote.get());
        TTransmissorNFCe transmissor(std::make_shared<TClienteSefaz>(comp->Cliente()));
        TJulgamentoSefaz evento;
        try {
            evento = JulgamentoSefaz::Evento(comp->Cliente().EnviarEvento(envio), chave, QStringLiteral("110111"), 1, e.tpAmb);
        } catch (const std::exception& ex) {
            evento.xMotivo = MensagemDaExcecao(ex);
        }
        motivoEvento = evento.xMotivo;
        // The key query's judgement alone says whether the authority holds
        // the note cancelled: 101, and 151 or 155 for a cancellation
        // registered out of time, all count.
        TResultadoTransmissaoNFCe consulta;
        for (int i = 0; i < 4; ++i) {
            if (i > 0) Esperar(EsperaEntreConsultas);
            consulta = transmissor.Consultar(chave, n.xml);
            if (consulta.Desfecho == TDesfechoSefaz::Cancelada || (evento.cStat != 135 && evento.cStat != 136)) break;
        }
        comp->DefinirFormaEmissao(TFormaEmissao::teNormal);
        if (consulta.Desfecho != TDesfechoSefaz::Cancelada) {
            if (evento.cStat != 0 && !evento.xMotivo.isEmpty())
                Avisar(QStringLiteral("Não foi cancelada"), QStringLiteral("A Sefaz recusou o cancelamento:") + kVazia + evento.xMotivo +
                                                                kVazia + QStringLiteral("A nota continua válida.") + fecho);
            else
                Avisar(QStringLiteral("Atenção"), evento.xMotivo + fecho);
            return false;
        }
        const QString xmlCancelamento = evento.desfecho == TDesfechoSefaz::EventoRegistrado
                                            ? QString::fromUtf8(ProcNFe::MontarEvento(envio, evento.protocolo.xml))
                                            : QString();
        // The note, the sale's stamp and the receivables change together, once
        // the authority confirmed the cancellation.
        int apagados = 0;
        EmTransacaoPropria(d.Conexao, [&](TTransacao& tr) {
            TConsulta nf(d.Conexao, QStringLiteral("update NFE_MASTER set SITUACAO = '3', FLAG = 'N', CHAVE = :K, PROTOCOLO = :P, "
                                                   "XML_CANCELAMENTO = :X where CODIGO = :C"), &tr);
            nf.Param("K").ComoTexto(chave);
            nf.Param("P").ComoTexto(e.nProt.left(20));
            if (xmlCancelamento.isEmpty()) nf.Param("X").Nulo();
            else nf.Param("X").ComoTexto(xmlCancelamento);
            nf.Param("C").ComoInteiro(n.codigo);
            nf.Executar();
            if (n.venda > 0) {
                TConsulta v(d.Conexao, QStringLiteral("update VENDAS_MASTER set DATA_CANCELAMENTO = :D, HORA_CANCELAMENTO = :H, "
                                                      "FK_USUARIO_CANCELAMENTO = :U, MOTIVO_CANCELAMENTO = :M where CODIGO = :V"), &tr);
                v.Param("D").ComoData(Relogio::Agora().date());
                v.Param("H").ComoDataHora(Relogio::Agora());
                v.Param("U").ComoInteiro(d.idUsuario);
                v.Param("M").ComoTexto(justificativa);
                v.Param("V").ComoInteiro(n.venda);
                v.Executar();
            }
            TConsulta r(d.Conexao, QStringLiteral("delete from CRECEBER where FK_NFE = :C"), &tr);
            r.Param("C").ComoInteiro(n.codigo);
            r.Executar();
            apagados = r.RegistrosAfetados();
        });
        LogInfo(kNFe, QStringLiteral("cancelamento: parcelas da nota apagadas do contas a receber"),
                QStringLiteral("nota %1 | %2 titulo(s)").arg(n.numero).arg(apagados));
        try {
            TDMEstoque estoque(d);
            estoque.EstornarItensNFe(estoque.ItensNFeParaEstorno(n.codigo), n.movimento, n.venda);
        } catch (const std::exception& ex) {
            LogErro(kNFe, QStringLiteral("estoque da NF-e cancelada nao devolvido"),
                    QStringLiteral("nota %1: %2").arg(n.numero).arg(MensagemDaExcecao(ex)));
            Avisar(QStringLiteral("Estoque não devolvido"),
                   QStringLiteral("A NF-e %1 foi cancelada, mas o estoque que ela baixou não voltou:").arg(n.numero) + kVazia +
                       MensagemDaExcecao(ex) + kVazia +
                       QStringLiteral("Acerte o saldo dos produtos pelo Lançar Ajuste de Estoque. Os produtos e as quantidades estão "
                                      "no log do dia (NFe.log)."));
        }
        const int foraDoPrazo = evento.cStat == 155 ? 155 : consulta.cStat == 151 || consulta.cStat == 155 ? consulta.cStat : 0;
        if (foraDoPrazo != 0)
            InformarSucesso(QStringLiteral("Pronto"),
                            QStringLiteral("Cancelamento realizado com sucesso!\r\nATENÇÃO: cancelamento homologado fora do prazo "
                                           "(cStat %1)").arg(foraDoPrazo));
        else
            InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("Cancelamento realizado com sucesso!"));
        if (boletos.Existe()) {
            const QStringList remessa = boletos.ParcelasDaNFeEmRemessa(n.codigo);
            if (!remessa.isEmpty()) {
                LogAviso(kNFe, QStringLiteral("cancelamento: parcela com boleto em remessa apagada"),
                         QStringLiteral("nota %1: %2").arg(n.numero).arg(remessa.join(QStringLiteral(", "))));
                Avisar(QStringLiteral("Boleto em remessa"),
                       QStringLiteral("As parcelas ") + remessa.join(QStringLiteral(", ")) +
                           QStringLiteral(" desta NF-e foram em remessa ao banco, e o sistema não pede baixa por remessa.") + kLinha +
                           QStringLiteral("Peça ao banco a baixa da cobrança delas."));
            }
        }
        return true;
    } catch (const std::exception& e) {
        comp->DefinirFormaEmissao(TFormaEmissao::teNormal);
        MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e) + kLinha + motivoEvento + fecho);
        AvisoChatNFe::LogTelegramBot(d, QStringLiteral("TfrmConsNFe.btnCancelar"), MensagemDaExcecao(e));
        return false;
    }
}
