#include "fiscal/nfe/FaturaNFe.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "fiscal/nfe/NotaNFe.h"
#include "fiscal/rules/RegrasFiscais.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "schema/localcopy/ModoLocal.h"

#include <mutex>

namespace {
const QString kNFe = QStringLiteral("NFe");
std::mutex travaBoletos;
std::shared_ptr<IBoletosNFe>& ModuloDeBoletos() {
    static std::shared_ptr<IBoletosNFe> m = std::make_shared<IBoletosNFe>();
    return m;
}
} // namespace

IBoletosNFe& BoletosNFe() {
    std::lock_guard l(travaBoletos);
    return *ModuloDeBoletos();
}

void DefinirBoletosNFe(std::shared_ptr<IBoletosNFe> modulo) {
    std::lock_guard l(travaBoletos);
    ModuloDeBoletos() = modulo ? std::move(modulo) : std::make_shared<IBoletosNFe>();
}

std::vector<TParcelaNFe> CalcularParcelasNFe(const Decimal& total, int n, const QDate& hoje) {
    std::vector<TParcelaNFe> r;
    if (n < 1) return r;
    const Decimal valor = ArredondarPar(total.Dividido(Decimal::DeInteiro(n), 10), 2);
    Decimal soma(0, 2);
    for (int i = 1; i <= n; ++i) {
        TParcelaNFe p;
        p.NUMERO = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        p.DATA_VENCIMENTO = hoje.addDays(30 * i);
        p.VALOR = i == n ? (total - soma).ComEscala(2) : valor;
        soma += p.VALOR;
        r.push_back(p);
    }
    return r;
}

namespace {
QString Documento(const TNotaNFe& nota) { return QStringLiteral("NF-e %1").arg(nota.Cabecalho().NUMERO); }

// Write-offs at the bank before the installments are remade.
bool BaixarNoBanco(TNotaNFe& nota, bool gerarReceber, std::vector<TAvisoFatura>& avisos, int& daFatura, int& doReceber,
                   QStringList& emRemessa) {
    IBoletosNFe& b = BoletosNFe();
    if (!b.Existe()) return true;
    const int numero = nota.Cabecalho().NUMERO;
    try {
        const IBoletosNFe::TBaixa f = b.BaixarBoletosDaFaturaNFe(nota.Cabecalho().CODIGO, Documento(nota), 0);
        daFatura = f.quantos;
        IBoletosNFe::TBaixa r;
        if (f.ok && gerarReceber) r = b.BaixarBoletosOnlineDaNFe(nota.Cabecalho().CODIGO, Documento(nota));
        doReceber = r.quantos;
        if (!f.ok || !r.ok) {
            QString m = f.ok ? r.texto : f.texto;
            if (daFatura > 0)
                m += QStringLiteral("\n\nO boleto de %1 parcela(s) da fatura já foi baixado no banco: gere de novo pelo "
                                    "botão Boletos.").arg(daFatura);
            m += QStringLiteral("\n\nAs parcelas NÃO foram refeitas. Resolva a cobrança no banco (ou tente de novo).");
            avisos.push_back({QStringLiteral("Parcelas não refeitas"), m, true});
            return false;
        }
    } catch (const std::exception& e) {
        LogErro(kNFe, QStringLiteral("gerar parcelas: baixa do boleto antes de refazer"),
                QStringLiteral("nota %1: %2").arg(numero).arg(MensagemDaExcecao(e)));
        avisos.push_back({QStringLiteral("Parcelas não refeitas"),
                          QStringLiteral("Não foi possível baixar a cobrança no banco: %1\n\nAs parcelas NÃO foram "
                                         "refeitas.").arg(MensagemDaExcecao(e)),
                          true});
        return false;
    }
    if (gerarReceber) emRemessa = b.ParcelasDaNFeEmRemessa(nota.Cabecalho().CODIGO);
    return true;
}

QStringList ConferirReceber(const TCabecalhoNFe& cab, const TParcelaNFe& p, const QString& doc, const QDate& hoje) {
    QStringList f;
    if (cab.ID_CLIENTE <= 0) f << QStringLiteral("• Cliente não informado");
    if (doc.trimmed().isEmpty()) f << QStringLiteral("• Documento não pode ser vazio");
    if (!p.DATA_VENCIMENTO.isValid()) f << QStringLiteral("• Data de vencimento não informada");
    else if (p.DATA_VENCIMENTO < hoje) f << QStringLiteral("• Data de vencimento não pode ser retroativa");
    if (!(p.VALOR > Decimal())) f << QStringLiteral("• Valor deve ser maior que zero");
    return f;
}

void InserirReceber(TDados& d, const TCabecalhoNFe& cab, const TParcelaNFe& p, int indice, const QDate& hoje) {
    TConsulta q(d.Conexao,
                QStringLiteral("insert into CRECEBER (CODIGO, DATA, FKCLIENTE, DOC, VALOR, VL_RESTANTE, DTVENCIMENTO, "
                               "HISTORICO, VRECEBIDO, DESCONTO, JUROS, CARTAO, FPG_VENDA, REMESSA, REMESSA_REENVIAR, "
                               "SITUACAO, FKEMPRESA, ID_VENDEDOR, FK_USUARIO, FK_NFE) values (:C, :D, :CLI, :DOC, :V, :V, "
                               ":VENC, :H, 0, 0, 0, 'F', 5, 'N', 'S', 'A', :E, :VEND, :U, :NFE)"));
    q.Param("C").ComoInteiro(d.Numerador(QStringLiteral("CRECEBER"), QStringLiteral("CODIGO"), QStringLiteral("N")));
    q.Param("D").ComoData(hoje);
    q.Param("CLI").ComoInteiro(cab.ID_CLIENTE);
    q.Param("DOC").ComoTexto(QStringLiteral("%1/%2").arg(cab.NUMERO).arg(indice, 2, 10, QLatin1Char('0')));
    q.Param("V").ComoDecimal(p.VALOR);
    q.Param("VENC").ComoData(p.DATA_VENCIMENTO);
    q.Param("H").ComoTexto(QStringLiteral("REF. VENDA Nº %1").arg(cab.NUMERO));
    q.Param("E").ComoInteiro(cab.FKEMPRESA);
    q.Param("VEND").Nulo();
    d.idUsuario > 0 ? q.Param("U").ComoInteiro(d.idUsuario) : q.Param("U").Nulo();
    q.Param("NFE").ComoInteiro(cab.CODIGO);
    q.Executar();
}
} // namespace

std::vector<TAvisoFatura> GerarParcelasNFe(TDados& d, TNotaNFe& nota, int n, bool gerarReceber, const QDate& hoje) {
    if (n < 1) throw Excecao(QStringLiteral("Informe o número de parcelas: 1 ou mais."));
    if (n > kParcelasMaximasNFe)
        throw Excecao(QStringLiteral("O número de parcelas vai até %1.").arg(kParcelasMaximasNFe));
    // A note sent to the authority keeps the invoice it went with.
    if (nota.Cabecalho().SITUACAO.trimmed() != QLatin1String("1"))
        throw Excecao(QStringLiteral("As parcelas só são refeitas numa NF-e ABERTA; esta está %1.")
                          .arg(TextoSituacaoNFe(nota.Cabecalho().SITUACAO)));
    std::vector<TAvisoFatura> avisos;
    const int codigo = nota.Cabecalho().CODIGO;
    {
        TConsulta q(d.Conexao, QStringLiteral("select count(*) from CRECEBER where FK_NFE = :N and SITUACAO <> 'A'"));
        q.Param("N").ComoInteiro(codigo);
        q.Abrir();
        if (q.Campo(0).ComoInteiro() > 0) {
            avisos.push_back({QStringLiteral("Atenção"), QStringLiteral("Existem parcelas com situação alterada!"), false});
            return avisos;
        }
    }
    if (nota.Cabecalho().INDPAG == 0) return avisos;
    int daFatura = 0, doReceber = 0;
    QStringList emRemessa;
    if (!BaixarNoBanco(nota, gerarReceber, avisos, daFatura, doReceber, emRemessa)) return avisos;
    const bool receber = gerarReceber && !TModoLocal::Ativo();
    const bool ownTr = !d.Transacao.Ativa();
    if (ownTr) d.Transacao.Iniciar();
    try {
        TConsulta apaga(d.Conexao, QStringLiteral("delete from NFE_FATURA where FKNFE = :N"));
        apaga.Param("N").ComoInteiro(codigo);
        apaga.Executar();
        nota.Gravar(false);
        const std::vector<TParcelaNFe> parcelas = CalcularParcelasNFe(nota.Cabecalho().TOTAL, n, hoje);
        TConsulta ins(d.Conexao, QStringLiteral("insert into NFE_FATURA (CODIGO, NUMERO, DATA_VENCIMENTO, VALOR, FKNFE, "
                                                "FKEMPRESA) values (:C, :NUM, :VENC, :V, :N, :E)"));
        for (const TParcelaNFe& p : parcelas) {
            ins.Param("C").ComoInteiro(d.CodigoNFe(QStringLiteral("NFE_FATURA")));
            ins.Param("NUM").ComoTexto(p.NUMERO);
            ins.Param("VENC").ComoData(p.DATA_VENCIMENTO);
            ins.Param("V").ComoDecimal(p.VALOR);
            ins.Param("N").ComoInteiro(codigo);
            ins.Param("E").ComoInteiro(nota.Cabecalho().FKEMPRESA);
            ins.Executar();
        }
        if (receber) {
            TConsulta limpa(d.Conexao, QStringLiteral("delete from CRECEBER where FK_NFE = :N"));
            limpa.Param("N").ComoInteiro(codigo);
            limpa.Executar();
            QStringList falhas;
            for (int i = 0; i < int(parcelas.size()); ++i) {
                const QString doc = QStringLiteral("%1/%2").arg(nota.Cabecalho().NUMERO).arg(i + 1, 2, 10, QLatin1Char('0'));
                falhas << ConferirReceber(nota.Cabecalho(), parcelas[i], doc, hoje);
                if (falhas.isEmpty()) InserirReceber(d, nota.Cabecalho(), parcelas[i], i + 1, hoje);
            }
            falhas.removeDuplicates();
            if (!falhas.isEmpty()) {
                // Nothing of this generation stays to be committed by a later, unrelated write.
                if (ownTr) DesfazerEmSilencio(d.Transacao);
                nota.Recarregar();
                avisos.push_back({QStringLiteral("Falha"),
                                  QStringLiteral("Por favor, corrija os seguintes erros:\n\n") + falhas.join('\n'), true});
                return avisos;
            }
        }
        if (ownTr) d.Transacao.Commit();
    } catch (...) {
        if (ownTr) DesfazerEmSilencio(d.Transacao);
        nota.Recarregar();
        throw;
    }
    if (gerarReceber && !receber)
        avisos.push_back({QStringLiteral("Sem o servidor"),
                          QStringLiteral("As parcelas ficaram na nota. Sem o servidor o contas a receber não se gera pela "
                                         "nota: lance pelo Contas a Receber quando o servidor voltar."),
                          false});
    if (!emRemessa.isEmpty()) {
        LogAviso(kNFe, QStringLiteral("gerar parcelas: parcela com boleto em remessa apagada"),
                 QStringLiteral("nota %1: %2").arg(nota.Cabecalho().NUMERO).arg(emRemessa.join(", ")));
        avisos.push_back({QStringLiteral("Boleto em remessa"),
                          QStringLiteral("As parcelas %1 desta NF-e foram em remessa ao banco, e o sistema não pede baixa "
                                         "por remessa.\nPeça ao banco a baixa da cobrança delas.").arg(emRemessa.join(", ")),
                          false});
    }
    if (daFatura > 0)
        avisos.push_back({QStringLiteral("Boleto baixado"),
                          QStringLiteral("O boleto de %1 parcela(s) da fatura foi baixado no banco antes de refazer: gere "
                                         "os boletos das parcelas novas pelo botão Boletos.").arg(daFatura),
                          false});
    if (doReceber > 0)
        avisos.push_back({QStringLiteral("Boleto baixado"),
                          QStringLiteral("A cobrança de %1 parcela(s) foi baixada no banco antes de refazer: as parcelas "
                                         "novas estão sem boleto. Emita pelo Contas a Receber (F7).").arg(doReceber),
                          false});
    return avisos;
}

std::vector<TParcelaNFe> ParcelasDaNota(TConexao& c, int nota) {
    TConsulta q(c, QStringLiteral("select NUMERO, DATA_VENCIMENTO, VALOR, CODIGO, PATH_PDF_BOLETO from NFE_FATURA where FKNFE = :N "
                                  "order by CODIGO"));
    q.Param("N").ComoInteiro(nota);
    q.Abrir();
    std::vector<TParcelaNFe> r;
    for (q.Primeiro(); !q.Eof(); q.Proximo())
        r.push_back({q.Campo(0).ComoTexto().trimmed(), q.Campo(1).ComoData(),
                     q.Campo(2).EhNulo() ? Decimal(0, 2) : q.Campo(2).ComoDecimal(), q.Campo(3).ComoInteiro(),
                     q.Campo(4).EhNulo() ? QString() : q.Campo(4).ComoTexto().trimmed()});
    return r;
}
