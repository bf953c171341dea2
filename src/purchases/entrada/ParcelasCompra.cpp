#include "purchases/entrada/ParcelasCompra.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/Xml.h"
#include "purchases/entrada/Bonificacao.h"
#include "purchases/entrada/TextosCompras.h"
#include "registers/Travas.h"

#include <libxml/tree.h>

namespace {
const QString kArea = QStringLiteral("Compras");
const QString kTituloParcelas = QStringLiteral("Parcelas da compra");
const Decimal kCentavo(1, 2);

Decimal Abs(const Decimal& d) { return d < Decimal() ? -d : d; }
Decimal R2(const Decimal& d) { return d.Arredondado(2); }

QDate DataDaDuplicata(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.size() < 10) return {};
    const int ano = t.mid(0, 4).toInt(), mes = t.mid(5, 2).toInt(), dia = t.mid(8, 2).toInt();
    if (ano <= 1900 || mes < 1 || mes > 12 || dia < 1 || dia > 31) return {};
    return QDate(ano, mes, dia);  // an impossible day (30/02) is null: no due date
}

struct TCompraLida {
    int fornecedor = 0, empresa = 0;
    QString nota, xml;
};
TCompraLida LerCompra(TDados& d, int compra) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT FORNECEDOR, EMPRESA, NR_NOTA, XML FROM COMPRA WHERE ID = :C"));
    q.Param(QStringLiteral("C")).ComoInteiro(compra);
    q.Abrir();
    if (q.Vazia()) throw Excecao(QStringLiteral("Compra nao encontrada."));
    return {q.Campo(0).ComoInteiro(), q.Campo(1).ComoInteiro(), q.Campo(2).ComoTexto().trimmed(), q.Campo(3).ComoTexto()};
}

const char* kSemBaixa =
    "COALESCE(T.VLPAGO, 0) = 0 AND COALESCE(T.SITUACAO, 'A') = 'A' AND "
    "NOT EXISTS (SELECT 1 FROM CPPAGAMENTO P WHERE P.FKPAGAR = T.CODIGO) AND "
    "NOT EXISTS (SELECT 1 FROM DEVOLUCAO_ABATIMENTO A WHERE A.FK_TITULO = T.CODIGO)";
}  // namespace

QList<TDuplicataNF> LerDuplicatas(const QByteArray& xml) {
    QList<TDuplicataNF> r;
    if (xml.trimmed().isEmpty()) return r;
    TDocXml doc = LerXmlSeguro(xml);
    xmlNode* cobr = BuscarXml(RaizXml(doc.get()), "cobr");
    if (!cobr) return r;
    for (xmlNode* n = cobr->children; n && r.size() < 1000; n = n->next) {
        if (n->type != XML_ELEMENT_NODE || NomeXml(n) != QLatin1String("dup")) continue;
        TDuplicataNF dup;
        dup.Numero = TextoDe(n, "nDup").trimmed();
        dup.Vencimento = DataDaDuplicata(TextoDe(n, "dVenc"));
        dup.Valor = Decimal::Ler(TextoDe(n, "vDup").trimmed()).value_or(Decimal());
        if (dup.Valor > Decimal()) r.append(dup);
    }
    return r;
}

TResultadoDuplicatas ResumirDuplicatas(const QList<TDuplicataNF>& dups) {
    TResultadoDuplicatas r;
    r.Quantidade = dups.size();
    for (const TDuplicataNF& d : dups) {
        r.Total += d.Valor;
        if (d.Vencimento.isValid() && (!r.PrimeiroVencimento.isValid() || d.Vencimento < r.PrimeiroVencimento))
            r.PrimeiroVencimento = d.Vencimento;
        if (d.Vencimento.isValid() && (!r.UltimoVencimento.isValid() || d.Vencimento > r.UltimoVencimento))
            r.UltimoVencimento = d.Vencimento;
    }
    return r;
}

bool ConferirDuplicatas(const TResultadoDuplicatas& s, QString& mensagem, const Decimal& totalNota) {
    mensagem.clear();
    if (s.Quantidade == 0) {
        mensagem = QStringLiteral("A nota nao traz duplicatas (pagamento a vista ou sem cobranca informada). Gere as parcelas "
                                  "manualmente.");
        return false;
    }
    if (Abs(s.Total - totalNota) <= kCentavo * Decimal::DeInteiro(s.Quantidade)) return true;
    mensagem = QStringLiteral("A soma das duplicatas (%1) difere do total da nota (%2) em %3.")
                   .arg(TextosCompras::FormatarReais(s.Total).mid(3), TextosCompras::FormatarReais(totalNota).mid(3),
                        TextosCompras::FormatarReais(Abs(s.Total - totalNota)).mid(3));
    return false;
}

Decimal BonificacaoDaCompra(TDados& d, int compra) {
    if (compra <= 0) return {};
    try {
        TConsulta q(d.Conexao, QStringLiteral("SELECT CFOP, COALESCE(VL_ITEM, 0) + COALESCE(VL_ST, 0) + COALESCE(VL_IPI, 0) + "
                                              "COALESCE(FRETE1, 0) + COALESCE(SEGURO, 0) + COALESCE(DESPESA, 0) "
                                              "FROM COMPRA_ITENS WHERE FK_COMPRA = :C"));
        q.Param(QStringLiteral("C")).ComoInteiro(compra);
        q.Abrir();
        Decimal soma(0, 2);
        for (; !q.Eof(); q.Proximo())
            if (CfopNaoOneroso(&d.Conexao, q.Campo(0).ComoTexto())) soma += q.Campo(1).ComoDecimal();
        return R2(soma);
    } catch (const std::exception& e) {
        LogAviso(kArea, QStringLiteral("Duplicatas: falha ao somar bonificacao"), QString::fromUtf8(e.what()));
        return {};
    }
}

bool ParcelaTemBaixa(TDados& d, int titulo) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT 1 FROM CPAGAR T WHERE T.CODIGO = :C AND NOT (%1)").arg(QLatin1String(kSemBaixa)));
    q.Param(QStringLiteral("C")).ComoInteiro(titulo);
    q.Abrir();
    return !q.Vazia();
}

TPropostaDuplicatas PropostaDasDuplicatas(TDados& d, int compra, const Decimal& valor) {
    TPropostaDuplicatas p;
    if (compra <= 0) return p;
    LogPasso(kArea, QStringLiteral("Duplicatas: lendo o XML da compra"));
    try {
        p.Duplicatas = LerDuplicatas(LerCompra(d, compra).xml.toUtf8());
    } catch (const Excecao& e) {
        LogAviso(kArea, QStringLiteral("Duplicatas: XML da compra ilegivel"), e.Mensagem());
        return p;
    }
    LogPasso(kArea, QStringLiteral("Duplicatas: encontradas no XML"), QString::number(p.Duplicatas.size()));
    if (p.Duplicatas.isEmpty()) {
        LogPasso(kArea, QStringLiteral("Duplicatas: a nota nao traz duplicata"));
        return p;
    }
    p.Resumo = ResumirDuplicatas(p.Duplicatas);
    QString msg;
    if (ConferirDuplicatas(p.Resumo, msg, valor)) {
        p.Titulo = TextosCompras::TituloDuplicatasDaNota();
        p.Mensagem = TextosCompras::TextoDuplicatasDaNota(p.Resumo.Quantidade, p.Resumo.UltimoVencimento,
                                                         p.Resumo.PrimeiroVencimento, p.Resumo.Total);
        p.Nota = TextosCompras::NotaParcelarManualmente();
        p.BotaoSim = QStringLiteral("Usar os vencimentos");
        return p;
    }
    const Decimal b = BonificacaoDaCompra(d, compra);
    if (b > Decimal() && Abs(valor - b - p.Resumo.Total) <= Decimal(2, 2)) {
        LogInfo(kArea, QStringLiteral("Duplicatas: diferenca explicada por bonificacao"),
                QStringLiteral("nota=%1 duplicatas=%2 bonificacao=%3")
                    .arg(R2(valor).ParaTexto(), R2(p.Resumo.Total).ParaTexto(), b.ParaTexto()));
        p.Titulo = TextosCompras::TituloDuplicataMenorQueNota();
        p.Mensagem = TextosCompras::TextoDiferencaPorBonificacao(b, p.Resumo.Total, valor);
        p.Nota = TextosCompras::NotaUsarVencimentosDaNota();
        p.BotaoSim = QStringLiteral("Usar os vencimentos");
        return p;
    }
    p.Titulo = TextosCompras::TituloDuplicatasDaNota();
    p.Mensagem = msg + QStringLiteral("\r\n\r\nUsar as duplicatas da nota mesmo assim?");
    p.Nota = TextosCompras::NotaParcelarManualmente();
    p.BotaoSim = QStringLiteral("Usar mesmo assim");
    return p;
}

TPlanoParcelas PlanoDasDuplicatas(TDados& d, int compra, const QList<TDuplicataNF>& dups) {
    const TCompraLida c = LerCompra(d, compra);
    TPlanoParcelas plano;
    plano.DasDuplicatas = true;
    const QString nota = c.nota.isEmpty() ? QString::number(compra) : c.nota;
    const int n = dups.size();
    for (int i = 0; i < n; ++i) {
        TParcelaCompra p;
        p.Documento = (nota.left(10) + QLatin1Char('/') + QString::number(i + 1)).left(15);
        p.Vencimento = dups[i].Vencimento.isValid() ? dups[i].Vencimento : Relogio::Agora().date();
        p.Valor = R2(dups[i].Valor);
        QString h = QStringLiteral("NF ") + c.nota + QStringLiteral(" parc.") + QString::number(i + 1) + QLatin1Char('/') +
                    QString::number(n);
        if (!dups[i].Numero.isEmpty()) h += QStringLiteral(" (") + dups[i].Numero + QLatin1Char(')');
        p.Historico = h.left(50);
        plano.Parcelas.append(p);
    }
    return plano;
}

TRecusa PlanoDividido(int compra, const Decimal& total, int parcelas, int intervalo, const Decimal& entrada, const QDate& hoje,
                      TPlanoParcelas& plano) {
    plano = TPlanoParcelas();
    if (parcelas <= 0) return TRecusa::Aviso(kTituloParcelas, QString::fromUtf8("Informe o número de parcelas."));
    if (intervalo <= 0) return TRecusa::Aviso(kTituloParcelas, QString::fromUtf8("Informe o intervalo, em dias, entre as parcelas."));
    if (parcelas > 360) return TRecusa::Aviso(kTituloParcelas, QString::fromUtf8("O número de parcelas vai até 360."));
    if (intervalo > 3650) return TRecusa::Aviso(kTituloParcelas, QString::fromUtf8("O intervalo vai até 3650 dias."));
    if (entrada < Decimal() || entrada > total)
        return TRecusa::Aviso(kTituloParcelas, QString::fromUtf8("A entrada vai de 0,00 até o total da compra."));
    plano.Entrada = R2(entrada);
    const Decimal valor = R2(total - entrada);
    if (valor <= Decimal()) return {};
    const Decimal cada = valor.Dividido(Decimal::DeInteiro(parcelas), 2);
    Decimal soma(0, 2);
    for (int i = 1; i <= parcelas; ++i) {
        TParcelaCompra p;
        p.Documento = QString::number(compra) + QLatin1Char('/') + QString::number(i);
        p.Vencimento = hoje.addDays(qint64(i) * intervalo);
        p.Valor = cada;
        p.Historico = QString::fromUtf8("REF.COMPRA Nº") + QString::number(compra);
        soma += cada;
        plano.Parcelas.append(p);
    }
    // The cent the division leaves goes to the first parcel (a new, unsettled one).
    plano.Parcelas[0].Valor = R2(plano.Parcelas[0].Valor + (valor - soma));
    return {};
}

QList<TTituloDaCompra> TitulosDaCompra(TDados& d, int compra) {
    QList<TTituloDaCompra> r;
    TConsulta q(d.Conexao, QStringLiteral("SELECT T.CODIGO, T.DOC, T.DTVENCIMENTO, T.VALOR, CASE WHEN %1 THEN 0 ELSE 1 END "
                                          "FROM CPAGAR T WHERE T.FK_COMPRA = :C ORDER BY T.DOC, T.CODIGO")
                               .arg(QLatin1String(kSemBaixa)));
    q.Param(QStringLiteral("C")).ComoInteiro(compra);
    q.Abrir();
    for (; !q.Eof(); q.Proximo())
        r.append({q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto().trimmed(), q.Campo(2).ComoData(), q.Campo(3).ComoDecimal(),
                  q.Campo(4).ComoInteiro() == 1});
    return r;
}

TRecusa ConferirPlano(TDados& d, int compra, const Decimal& total, const TPlanoParcelas& plano) {
    if (total <= Decimal()) return {};
    Decimal s(0, 2);
    int n = 0;
    for (const TTituloDaCompra& t : TitulosDaCompra(d, compra))
        if (t.ComBaixa) {
            s += t.Valor;
            ++n;
        }
    for (const TParcelaCompra& p : plano.Parcelas) {
        if (p.Valor <= Decimal()) return TRecusa::Aviso(kTituloParcelas, QString::fromUtf8("Toda parcela precisa de um valor acima de zero."));
        if (!p.Vencimento.isValid() || p.Vencimento.year() < 1900 || p.Vencimento.year() > 2100)
            return TRecusa::Aviso(kTituloParcelas, QString::fromUtf8("Os vencimentos vão de 01/01/1900 a 31/12/2100."));
        s += p.Valor;
        ++n;
    }
    if (n == 0) return TRecusa::Aviso(kTituloParcelas, QStringLiteral("Gere as parcelas antes de concluir."));
    s = R2(s);
    const Decimal aParcelar = R2(total - plano.Entrada);
    const Decimal tolerancia = kCentavo * Decimal::DeInteiro(n);
    Decimal diferenca = Abs(s - aParcelar);
    const Decimal b = BonificacaoDaCompra(d, compra);
    if (b > Decimal() && Abs(s - R2(aParcelar - b)) <= tolerancia) {
        LogInfo(kArea, QStringLiteral("Parcelas: total confere descontando a bonificacao"),
                QStringLiteral("compra=%1 parcelas=%2 nota=%3 bonificacao=%4").arg(compra).arg(s.ParaTexto(), aParcelar.ParaTexto(), b.ParaTexto()));
        diferenca = Decimal();
    }
    if (diferenca > tolerancia)
        return TRecusa::Aviso(kTituloParcelas, TextosCompras::TextoConferenciaParcelas(b, aParcelar, s) + QStringLiteral("\r\n\r\n") +
                                                   TextosCompras::NotaAjusteParcelas());
    return {};
}

int GravarPlanoNaTransacao(TDados& d, int compra, const TPlanoParcelas& plano, int* mantidos) {
    const TCompraLida c = LerCompra(d, compra);
    if (mantidos) {
        TConsulta k(d.Conexao, QStringLiteral("SELECT COUNT(*) FROM CPAGAR T WHERE T.FK_COMPRA = :C AND NOT (%1)")
                                   .arg(QLatin1String(kSemBaixa)));
        k.Param(QStringLiteral("C")).ComoInteiro(compra);
        k.Abrir();
        *mantidos = k.Campo(0).ComoInteiro();
    }
    TConsulta apaga(d.Conexao, QStringLiteral("DELETE FROM CPAGAR T WHERE T.FK_COMPRA = :C AND %1").arg(QLatin1String(kSemBaixa)));
    apaga.Param(QStringLiteral("C")).ComoInteiro(compra);
    apaga.Executar();
    TConsulta caixa(d.Conexao, QStringLiteral("DELETE FROM CAIXA WHERE FKCOMPRA = :C"));
    caixa.Param(QStringLiteral("C")).ComoInteiro(compra);
    caixa.Executar();
    const QDate hoje = Relogio::Agora().date();
    for (const TParcelaCompra& p : plano.Parcelas) {
        TConsulta q(d.Conexao, QStringLiteral(
            "INSERT INTO CPAGAR (CODIGO, DATA, FKFORNECE, DOC, DTVENCIMENTO, HISTORICO, VALOR, DESCONTO, JUROS, VLPAGO, "
            "VL_RESTANTE, SITUACAO, FKEMPRESA, FK_COMPRA, FK_USUARIO, FLAG) VALUES (:CODIGO, :DATA, :F, :DOC, :VENC, :HIST, "
            ":VALOR, 0, 0, 0, :VALOR, 'A', :EMPRESA, :COMPRA, :USUARIO, 'N')"));
        q.Param(QStringLiteral("CODIGO")).ComoInteiro(d.Numerador(QStringLiteral("CPAGAR"), QStringLiteral("CODIGO"), QStringLiteral("N")));
        q.Param(QStringLiteral("DATA")).ComoData(hoje);
        q.Param(QStringLiteral("F")).ComoInteiro(c.fornecedor);
        q.Param(QStringLiteral("DOC")).ComoTexto(p.Documento.left(15));
        q.Param(QStringLiteral("VENC")).ComoData(p.Vencimento.isValid() ? p.Vencimento : hoje);
        q.Param(QStringLiteral("HIST")).ComoTexto(p.Historico.left(50));
        q.Param(QStringLiteral("VALOR")).ComoDecimal(R2(p.Valor));
        q.Param(QStringLiteral("EMPRESA")).ComoInteiro(c.empresa);
        q.Param(QStringLiteral("COMPRA")).ComoInteiro(compra);
        q.Param(QStringLiteral("USUARIO")).ComoInteiro(d.idUsuario);
        q.Executar();
    }
    if (plano.Entrada > Decimal()) {
        TConsulta e(d.Conexao, QStringLiteral("SELECT COALESCE(ID_CAIXA_GERAL, 0), COALESCE(ID_PLANO_COMPRA, 0) FROM EMPRESA WHERE CODIGO = :E"));
        e.Param(QStringLiteral("E")).ComoInteiro(c.empresa);
        e.Abrir();
        TConsulta nome(d.Conexao, QStringLiteral("SELECT RAZAO FROM PESSOA WHERE CODIGO = :F"));
        nome.Param(QStringLiteral("F")).ComoInteiro(c.fornecedor);
        nome.Abrir();
        TConsulta q(d.Conexao, QStringLiteral(
            "INSERT INTO CAIXA (CODIGO, EMISSAO, DOC, HORA_EMISSAO, TIPO_MOVIMENTO, FKCONTA, FKPLANO, HISTORICO, ENTRADA, SAIDA, "
            "EMPRESA, FKCOMPRA, ID_USUARIO) VALUES (:CODIGO, :HOJE, :DOC, :HORA, 'CO', :CONTA, :PLANO, :HIST, 0, :SAIDA, :EMPRESA, "
            ":COMPRA, :USUARIO)"));
        q.Param(QStringLiteral("CODIGO")).ComoInteiro(d.Numerador(QStringLiteral("CAIXA"), QStringLiteral("CODIGO"), QStringLiteral("N")));
        q.Param(QStringLiteral("HOJE")).ComoData(hoje);
        q.Param(QStringLiteral("DOC")).ComoTexto(QStringLiteral("CO.") + QString::number(compra));
        q.Param(QStringLiteral("HORA")) = Relogio::Agora().time();
        if (e.Vazia() || e.Campo(0).ComoInteiro() == 0) q.Param(QStringLiteral("CONTA")).Nulo();
        else q.Param(QStringLiteral("CONTA")).ComoInteiro(e.Campo(0).ComoInteiro());
        if (e.Vazia() || e.Campo(1).ComoInteiro() == 0) q.Param(QStringLiteral("PLANO")).Nulo();
        else q.Param(QStringLiteral("PLANO")).ComoInteiro(e.Campo(1).ComoInteiro());
        q.Param(QStringLiteral("HIST")).ComoTexto(nome.Vazia() ? QString() : nome.Campo(0).ComoTexto().left(50));
        q.Param(QStringLiteral("SAIDA")).ComoDecimal(plano.Entrada);
        q.Param(QStringLiteral("EMPRESA")).ComoInteiro(c.empresa);
        q.Param(QStringLiteral("COMPRA")).ComoInteiro(compra);
        q.Param(QStringLiteral("USUARIO")).ComoInteiro(d.idUsuario);
        q.Executar();
    }
    if (plano.DasDuplicatas && !plano.Parcelas.isEmpty()) {
        TConsulta m(d.Conexao, QStringLiteral("UPDATE COMPRA SET LEU_DUPLICATA = 'S' WHERE ID = :C"));
        m.Param(QStringLiteral("C")).ComoInteiro(compra);
        m.Executar();
    }
    return plano.Parcelas.size();
}

int GravarPlanoDeParcelas(TDados& d, int compra, const TPlanoParcelas& plano, int* mantidos) {
    int n = 0;
    GravarComTrava(d, QStringLiteral("parcelas da compra"), [&] {
        TConsulta trava(d.Conexao, QStringLiteral("SELECT ID FROM COMPRA WHERE ID = :C WITH LOCK"));
        trava.Param(QStringLiteral("C")).ComoInteiro(compra);
        trava.Abrir();
        n = GravarPlanoNaTransacao(d, compra, plano, mantidos);
    });
    LogInfo(kArea, QStringLiteral("Parcelas: gravadas"), QStringLiteral("compra=%1 parcelas=%2").arg(compra).arg(n));
    return n;
}
