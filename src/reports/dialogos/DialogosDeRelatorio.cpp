#include "reports/dialogos/DialogosDeRelatorio.h"

#include "platform/db/Consulta.h"

namespace {
struct TCatalogo {
    std::vector<TDialogoRel> dialogos;
    QHash<QString, TLayoutRel> layouts;
    TCatalogo() {
        AcrescentarFinanceiros(dialogos, layouts);
        AcrescentarProdutos(dialogos, layouts);
        AcrescentarVendas(dialogos, layouts);
        AcrescentarFiscais(dialogos, layouts);
    }
};

const TCatalogo& Catalogo() {
    static const TCatalogo c;
    return c;
}

QString SqlDaConsulta(TTipoCampoRel tipo) {
    switch (tipo) {
    case TTipoCampoRel::Empresa: return QStringLiteral("SELECT CODIGO, FANTASIA FROM EMPRESA ORDER BY FANTASIA");
    case TTipoCampoRel::Cliente: return QStringLiteral("SELECT CODIGO, TRIM(RAZAO) FROM PESSOA WHERE CLI = 'S' ORDER BY 2");
    case TTipoCampoRel::ClienteOuParceiro:
        return QStringLiteral("SELECT CODIGO, TRIM(RAZAO) FROM PESSOA WHERE CLI = 'S' OR PARC = 'S' ORDER BY 2");
    case TTipoCampoRel::Pessoa: return QStringLiteral("SELECT CODIGO, TRIM(RAZAO) FROM PESSOA ORDER BY 2");
    case TTipoCampoRel::Fornecedor: return QStringLiteral("SELECT CODIGO, TRIM(RAZAO) FROM PESSOA WHERE FORN = 'S' ORDER BY 2");
    case TTipoCampoRel::Vendedor: return QStringLiteral("SELECT CODIGO, TRIM(NOME) FROM VENDEDORES ORDER BY 2");
    // Each company numbers its own groups: another company's group 1 is not this one's.
    case TTipoCampoRel::Grupo: return QStringLiteral("SELECT CODIGO, TRIM(DESCRICAO) FROM GRUPO WHERE EMPRESA = :EMPRESA ORDER BY 2");
    // Like the product register, the list shows the working company's products only.
    case TTipoCampoRel::Produto:
        return QStringLiteral("SELECT CODIGO, TRIM(DESCRICAO) FROM PRODUTO WHERE EMPRESA = :EMPRESA ORDER BY 2");
    case TTipoCampoRel::Plano: return QStringLiteral("SELECT CODIGO, TRIM(DESCRICAO) FROM PLANO ORDER BY 2");
    case TTipoCampoRel::Conta:
        return QStringLiteral("SELECT CODIGO, TRIM(DESCRICAO) FROM CONTAS WHERE COALESCE(TIPO, '') <> 'S' ORDER BY 2");
    case TTipoCampoRel::Caixa: return QStringLiteral("SELECT CODIGO, TRIM(DESCRICAO) FROM CONTAS WHERE TIPO = 'S' ORDER BY 2");
    case TTipoCampoRel::Usuario: return QStringLiteral("SELECT CODIGO, TRIM(LOGIN) FROM USUARIOS ORDER BY 2");
    default: return {};
    }
}
}  // namespace

const std::vector<TDialogoRel>& DialogosDeRelatorio() { return Catalogo().dialogos; }

const TDialogoRel* DialogoDoItem(const QString& item) {
    for (const TDialogoRel& d : Catalogo().dialogos)
        if (d.item == item) return &d;
    return nullptr;
}

const TLayoutRel* LayoutDoModelo(const QString& modelo) {
    const auto it = Catalogo().layouts.constFind(modelo);
    return it == Catalogo().layouts.constEnd() ? nullptr : &*it;
}

QStringList ModelosDeRelatorio() { return Catalogo().layouts.keys(); }

QString DataRel(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

int NumeroDigitadoRel(const QString& texto, int min, int max) {
    const QString t = texto.trimmed();
    if (t.isEmpty() || t.size() > 9) return -1;
    for (const QChar ch : t)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return -1;
    const int n = t.toInt();
    return n < min || n > max ? -1 : n;
}

std::pair<QDate, QDate> PeriodoUsado(const TDialogoRel& d, const TEscolhasRel& e) {
    if (d.periodo == TPeriodoRel::ComCaixa && !e.periodo) return {d.abertoIni, d.abertoFim};
    return {e.ini, e.fim};
}

QString ConferirEscolhas(const TDialogoRel& d, const TEscolhasRel& e) {
    const bool usaDatas = d.periodo == TPeriodoRel::SemCaixa || d.periodo == TPeriodoRel::UmaData ||
                          (d.periodo == TPeriodoRel::ComCaixa && e.periodo);
    if (usaDatas) {
        const bool uma = d.periodo == TPeriodoRel::UmaData;
        auto foraDaFaixa = [](const QDate& x) { return !x.isValid() || x.year() < 1900 || x.year() > 9999; };
        if (foraDaFaixa(e.ini) || (!uma && foraDaFaixa(e.fim)))
            return uma ? QStringLiteral("Informe uma data válida, de 1900 em diante.")
                       : QStringLiteral("Informe a data inicial e a final do período, de 1900 em diante.");
        if (!uma && e.ini > e.fim) return QStringLiteral("A data inicial do período é depois da final.");
    }
    for (const TCampoRel& c : d.campos) {
        if (c.tipo == TTipoCampoRel::Numero && NumeroDigitadoRel(e.Texto(c.nome), 1, 100000) < 0)
            return QStringLiteral("%1: digite um número inteiro de 1 a 100000.").arg(c.rotulo);
        if (c.tipo == TTipoCampoRel::Margem && NumeroDigitadoRel(e.Texto(c.nome), 0, 100000) < 0)
            return QStringLiteral("%1: digite um número inteiro de 0 a 100000.").arg(c.rotulo);
    }
    return {};
}

std::vector<std::pair<int, QString>> LinhasDaConsulta(TConexao& c, TTipoCampoRel tipo, const QString& todos, int empresa) {
    std::vector<std::pair<int, QString>> r{{0, todos}};
    const QString sql = SqlDaConsulta(tipo);
    if (sql.isEmpty()) return r;
    TConsulta q(c, sql);
    if (tipo == TTipoCampoRel::Grupo || tipo == TTipoCampoRel::Produto) q.Param(QStringLiteral("EMPRESA")) = empresa;
    q.Abrir();
    for (; !q.Eof(); q.Proximo()) r.emplace_back(q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto());
    return r;
}

QString CondicaoAniversario(const QDate& ini, const QDate& fim) {
    const int de = ini.month() * 100 + ini.day(), ate = fim.month() * 100 + fim.day();
    return de <= ate ? QStringLiteral("EXTRACT(MONTH FROM DT_NASC) * 100 + EXTRACT(DAY FROM DT_NASC) BETWEEN :MD1 AND :MD2")
                     : QStringLiteral("(EXTRACT(MONTH FROM DT_NASC) * 100 + EXTRACT(DAY FROM DT_NASC) >= :MD1 OR "
                                      "EXTRACT(MONTH FROM DT_NASC) * 100 + EXTRACT(DAY FROM DT_NASC) <= :MD2)");
}
