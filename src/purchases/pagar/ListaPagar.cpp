#include "purchases/pagar/ListaPagar.h"

#include "core/data/Dados.h"
#include "registers/CartoesDeTitulos.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/db/Consulta.h"
#include "ui/reports/RelatorioHtml.h"

#include <QRegularExpression>

const QStringList kCartoesPagar{QStringLiteral("TODAS"), QStringLiteral("A VENCER"), QStringLiteral("VENCE HOJE"),
                                QStringLiteral("VENCIDAS"), QStringLiteral("PAGAS")};
const QStringList kCoresCartoesPagar{QStringLiteral("#6C757D"), QStringLiteral("#0D6EFD"), QStringLiteral("#B98900"),
                                     QStringLiteral("#DC3545"), QStringLiteral("#198754")};
const QStringList kTitulosPagar{QStringLiteral(" "),          QString::fromUtf8("Número"),  QString::fromUtf8("Situação"),
                                QString::fromUtf8("Emissão"), QStringLiteral("Produto"),    QStringLiteral("Doc."),
                                QStringLiteral("Fornecedor"), QStringLiteral("Vencimento"), QStringLiteral("Valor"),
                                QStringLiteral("Desconto"),   QStringLiteral("Juros"),      QStringLiteral("Vl.Pago"),
                                QStringLiteral("Pago Em"),    QStringLiteral("Saldo")};
const QStringList kCamposPagar{QStringLiteral("FLAG"),        QStringLiteral("CODIGO"),  QStringLiteral("SITUACAO"),
                               QStringLiteral("DATA"),        QStringLiteral("HISTORICO"), QStringLiteral("DOC"),
                               QStringLiteral("RAZAO"),       QStringLiteral("DTVENCIMENTO"), QStringLiteral("VALOR"),
                               QStringLiteral("DESCONTO"),    QStringLiteral("JUROS"),   QStringLiteral("VLPAGO"),
                               QStringLiteral("DATA_PAGAMENTO"), QStringLiteral("VL_RESTANTE")};

namespace {
using TParametros = QList<QPair<QString, QVariant>>;

const char* const kCondicaoCartao[] = {
    nullptr,
    "C.DTVENCIMENTO > :HOJE AND COALESCE(C.SITUACAO, '') <> 'T'",
    "C.DTVENCIMENTO = :HOJE AND COALESCE(C.SITUACAO, '') <> 'T'",
    "C.DTVENCIMENTO < :HOJE AND COALESCE(C.SITUACAO, '') <> 'T'",
    "C.SITUACAO = 'T'",
};

// The search of the sorted column; nothing when the text is empty or not valid for it.
void CondicaoDaBusca(const TFiltroPagar& f, QStringList& w, TParametros& p) {
    const QString texto = f.Busca.trimmed();
    if (texto.isEmpty()) return;
    const QString campo = kCamposPagar.value(f.Coluna);
    if (campo == QLatin1String("CODIGO")) {
        static const QRegularExpression soDigitos(QStringLiteral("^[0-9]{1,9}$"));
        // A text that is not only ASCII digits matches no title.
        if (!soDigitos.match(texto).hasMatch()) {
            w << QStringLiteral("1 = 0");
            return;
        }
        w << QStringLiteral("C.CODIGO = :BUSCA");
        p.append({QStringLiteral("BUSCA"), texto.toInt()});
    } else if (campo == QLatin1String("HISTORICO") || campo == QLatin1String("DOC") || campo == QLatin1String("RAZAO")) {
        const QString coluna = campo == QLatin1String("RAZAO") ? QStringLiteral("P.RAZAO") : QStringLiteral("C.") + campo;
        w << coluna + (f.PorParte ? QStringLiteral(" CONTAINING :BUSCA") : QStringLiteral(" STARTING WITH :BUSCA"));
        p.append({QStringLiteral("BUSCA"), texto});
    } else if (QStringList{"VALOR", "DESCONTO", "JUROS", "VLPAGO", "VL_RESTANTE"}.contains(campo)) {
        static const QRegularExpression numero(QStringLiteral("^[0-9]{1,12}([.,][0-9]{0,6})?$"));
        if (!numero.match(texto).hasMatch()) return;
        QString normal = texto;
        normal.replace(QLatin1Char(','), QLatin1Char('.'));
        w << QStringLiteral("C.") + campo + QStringLiteral(" >= :BUSCA");
        p.append({QStringLiteral("BUSCA"), QVariant::fromValue(*Decimal::Ler(normal))});
    }
}

// Conditions 1-4 of the list (not the card's).
QString Condicoes(const TFiltroPagar& f, TParametros& p) {
    QStringList w{QStringLiteral("C.FKEMPRESA = :EMPRESA")};
    p.append({QStringLiteral("EMPRESA"), f.Empresa});
    if (f.Fornecedor > 0) {
        w << QStringLiteral("C.FKFORNECE = :FORNECEDOR");
        p.append({QStringLiteral("FORNECEDOR"), f.Fornecedor});
    }
    CondicaoDaBusca(f, w, p);
    const QString periodo = f.Cartao == kCartaoPagas ? QStringLiteral("C.DATA_PAGAMENTO") : QStringLiteral("C.DTVENCIMENTO");
    if (f.Inicio.isValid()) {
        w << periodo + QStringLiteral(" >= :INICIO");
        p.append({QStringLiteral("INICIO"), f.Inicio});
    }
    if (f.Fim.isValid()) {
        w << periodo + QStringLiteral(" <= :FIM");
        p.append({QStringLiteral("FIM"), f.Fim});
    }
    return w.join(QStringLiteral(" AND "));
}

QString Ordem(const TFiltroPagar& f) {
    const QString dir = f.Decrescente ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    switch (f.Coluna) {
    case 0: return QStringLiteral("C.CODIGO");  // the mark column sorts nothing
    case 2: return QStringLiteral("C.SITUACAO") + dir + QStringLiteral(", C.DTVENCIMENTO ASC");
    case 3: return QStringLiteral("C.DATA") + dir + QStringLiteral(", C.CODIGO ASC");
    case 6: return QStringLiteral("P.RAZAO") + dir;
    case 7: return QStringLiteral("C.DTVENCIMENTO") + dir + QStringLiteral(", C.CODIGO ASC");
    default: return QStringLiteral("C.") + kCamposPagar.value(f.Coluna, QStringLiteral("CODIGO")) + dir;
    }
}

const QString kDe = QStringLiteral(" FROM CPAGAR C LEFT JOIN PESSOA P ON P.CODIGO = C.FKFORNECE");
}  // namespace

void PrepararListaPagar(TConsulta& q, const TFiltroPagar& f) {
    TParametros p;
    QString onde = Condicoes(f, p);
    if (f.Cartao >= 1 && f.Cartao <= 4) onde += QStringLiteral(" AND ") + QLatin1String(kCondicaoCartao[f.Cartao]);
    q.DefinirSQL(QStringLiteral("SELECT C.FLAG, C.CODIGO, C.SITUACAO, C.DATA, C.HISTORICO, C.DOC, P.RAZAO, C.DTVENCIMENTO, "
                                "C.VALOR, C.DESCONTO, C.JUROS, C.VLPAGO, C.DATA_PAGAMENTO, C.VL_RESTANTE, C.FK_COMPRA, "
                                "C.FK_USUARIO, IIF(COALESCE(C.SITUACAO, '') <> 'T' AND C.DTVENCIMENTO < :HOJE, "
                                "DATEDIFF(DAY FROM C.DTVENCIMENTO TO CAST(:HOJE AS DATE)), NULL) AS ATRASO") +
                 kDe + QStringLiteral(" WHERE ") + onde + QStringLiteral(" ORDER BY ") + Ordem(f));
    q.Param(QStringLiteral("HOJE")) = f.Hoje;
    for (const auto& [nome, valor] : p) q.Param(nome) = valor;
}

TContadoresPagar ContadoresPagar(TDados& d, const TFiltroPagar& f) {
    TContadoresPagar c;
    try {
        TParametros p;
        const QString onde = Condicoes(f, p);
        const TSomasDosCartoes s =
            SomarCartoesDeTitulos(d.Conexao, QStringLiteral("C"), QStringLiteral("VLPAGO"), kCondicaoCartao, kDe, onde, p, f.Hoje);
        for (int i = 0; i < 5; ++i) {
            c.Quantidade[i] = s.Quantidade[i];
            c.Saldo[i] = s.Saldo[i];
            c.Pago[i] = s.Pago[i];
        }
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("Financeiro"), QStringLiteral("contadores do contas a pagar"), MensagemDaExcecao(e));
        c = TContadoresPagar();
        c.Falhou = true;
    }
    return c;
}

QString TextoDaContagemPagar(int n, int cartao) {
    const QString cartaoMinusculo = kCartoesPagar.value(cartao).toLower();
    if (n == 1) return QString::fromUtf8("1 título em ") + cartaoMinusculo;
    return QString::number(n) + QString::fromUtf8(" títulos em ") + cartaoMinusculo;
}

QString TextoDaSituacaoPagar(const QString& situacao, const QDate& vencimento, const QDate& hoje) {
    if (situacao == QLatin1String("T")) return QStringLiteral("QUITADO");
    if (vencimento.isValid() && hoje > vencimento) return QStringLiteral("VENCIDO");
    if (situacao == QLatin1String("P")) return QStringLiteral("PARCIAL");
    return QStringLiteral("EM ABERTO");
}

QString CorDoTextoDaSituacaoPagar(const QString& situacao, const QDate& vencimento, const QDate& hoje) {
    const QString t = TextoDaSituacaoPagar(situacao, vencimento, hoje);
    if (t == QLatin1String("QUITADO")) return QStringLiteral("#198754");
    if (t == QLatin1String("VENCIDO")) return QStringLiteral("#DC3545");
    if (t == QLatin1String("PARCIAL")) return QStringLiteral("#B98900");
    return QStringLiteral("#0D6EFD");
}

void MarcarTituloPagar(TDados& d, int titulo, bool marcar) {
    d.GravarAtomico(QStringLiteral("marca do titulo a pagar %1").arg(titulo), [&] {
        TConsulta q(d.Conexao, marcar ? QStringLiteral("UPDATE CPAGAR SET FLAG = 'S', FK_USUARIO = :U WHERE CODIGO = :C AND "
                                                       "COALESCE(SITUACAO, '') <> 'T' AND COALESCE(VL_RESTANTE, 0) > 0")
                                      : QStringLiteral("UPDATE CPAGAR SET FLAG = 'N', FK_USUARIO = NULL WHERE CODIGO = :C"));
        if (marcar) q.Param(QStringLiteral("U")) = d.idUsuario;
        q.Param(QStringLiteral("C")) = titulo;
        q.Executar();
    });
}

TRecusa PodeExcluirTituloPagar(TDados& d, int titulo) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT COALESCE(C.FK_COMPRA, 0), (SELECT COUNT(*) FROM CPPAGAMENTO WHERE "
                                          "FKPAGAR = C.CODIGO) FROM CPAGAR C WHERE C.CODIGO = :C"));
    q.Param(QStringLiteral("C")) = titulo;
    q.Abrir();
    if (q.Vazia()) return TRecusa::DeErro(QString::fromUtf8("O título %1 não existe mais. Atualize a lista.").arg(titulo));
    if (q.Campo(0).ComoInteiro() > 0)
        return TRecusa::DeErro(QStringLiteral("Lançamento do Contas a Pagar foi feito pela compra!\nNão pode ser excluido por "
                                              "aqui!"));
    if (q.Campo(1).ComoInteiro() > 0)
        return TRecusa::Aviso(QString::fromUtf8("Atenção"),
                              QString::fromUtf8("Existe parcela paga!\rNão é possivel excluir título!"));
    return {};
}

void ExcluirTituloPagar(TDados& d, int titulo) {
    d.GravarAtomico(QStringLiteral("exclusao do titulo a pagar %1").arg(titulo), [&] {
        // A payment that reached the title meanwhile keeps it.
        TConsulta q(d.Conexao, QStringLiteral("DELETE FROM CPAGAR WHERE CODIGO = :C AND COALESCE(FK_COMPRA, 0) = 0 AND NOT "
                                              "EXISTS (SELECT 1 FROM CPPAGAMENTO WHERE FKPAGAR = :C)"));
        q.Param(QStringLiteral("C")) = titulo;
        q.Executar();
    });
    LogInfo(QStringLiteral("Financeiro"), QStringLiteral("titulo a pagar excluido"), QStringLiteral("titulo %1").arg(titulo));
}

QString SubtituloDoRelatorioPagar(const TFiltroPagar& f, const QString& fornecedor) {
    QString s = kCartoesPagar.value(f.Cartao);
    const QString coluna = f.Cartao == kCartaoPagas ? QStringLiteral("Pagamento") : QStringLiteral("Vencimento");
    const QString formato = QStringLiteral("dd/MM/yyyy");
    if (f.Inicio.isValid() && f.Fim.isValid())
        s += QStringLiteral(" - ") + coluna + QStringLiteral(" de ") + f.Inicio.toString(formato) + QStringLiteral(" a ") +
             f.Fim.toString(formato);
    else if (f.Fim.isValid())
        s += QStringLiteral(" - ") + coluna + QString::fromUtf8(" até ") + f.Fim.toString(formato);
    else if (f.Inicio.isValid())
        s += QStringLiteral(" - ") + coluna + QStringLiteral(" a partir de ") + f.Inicio.toString(formato);
    if (f.Fornecedor > 0) s += QStringLiteral(" - Fornecedor: ") + fornecedor;
    return s;
}

bool EmitirRelatorioPagar(TDados& d, const TFiltroPagar& f, const QString& fornecedor) {
    const QString kEvento = QStringLiteral("lista de contas a pagar");
    LogPasso(QStringLiteral("Financeiro"), kEvento, QString::fromUtf8("montando o relatório"));
    TConsulta q(d.Conexao, QString());
    PrepararListaPagar(q, f);
    q.Abrir();
    if (q.Vazia()) {
        Avisar(QStringLiteral("Nada para imprimir"), QString::fromUtf8("Nenhum título no filtro da tela."));
        return false;
    }
    TRelatorioHtml rel(QStringLiteral("Contas a Pagar"), SubtituloDoRelatorioPagar(f, fornecedor));
    const auto coluna = [&](const char* titulo, const char* campo, TAlinRel a, const char* formato, bool total) {
        rel.AddColuna(QString::fromUtf8(titulo), QLatin1String(campo), a, QLatin1String(formato), total);
    };
    coluna("Nº", "CODIGO", TAlinRel::raCentro, "inteiro", false);
    coluna("Emissão", "DATA", TAlinRel::raCentro, "data", false);
    coluna("Fornecedor", "RAZAO", TAlinRel::raEsquerda, "", false);
    coluna("Produto", "HISTORICO", TAlinRel::raEsquerda, "", false);
    coluna("Doc.", "DOC", TAlinRel::raEsquerda, "", false);
    coluna("Vencimento", "DTVENCIMENTO", TAlinRel::raCentro, "data", false);
    if (f.Cartao == kCartaoPagas) {
        coluna("Pago em", "DATA_PAGAMENTO", TAlinRel::raCentro, "data", false);
        coluna("Valor R$", "VALOR", TAlinRel::raDireita, "moeda", true);
        coluna("Vl. pago R$", "VLPAGO", TAlinRel::raDireita, "moeda", true);
    } else {
        coluna("Atraso (dias)", "ATRASO", TAlinRel::raCentro, "inteiro", false);
        coluna("Valor R$", "VALOR", TAlinRel::raDireita, "moeda", true);
        coluna("Saldo R$", "VL_RESTANTE", TAlinRel::raDireita, "moeda", true);
    }
    rel.RotuloAssinatura = QStringLiteral("Conferido por");
    rel.CarregarDataset(q);
    LogInfo(QStringLiteral("Financeiro"), kEvento,
            QString::fromUtf8("%1 título(s) em ").arg(rel.QtdLinhas()) + kCartoesPagar.value(f.Cartao).toLower());
    rel.Abrir();
    return true;
}
