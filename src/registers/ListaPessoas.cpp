#include "registers/ListaPessoas.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/db/Consulta.h"
#include "registers/CadastroPessoa.h"
#include "registers/Travas.h"

namespace {
const QString kArea = QStringLiteral("Pessoas");
const QString kComMovimento = QString::fromUtf8("Cadastro com movimentação");
const QString kDesmarque = QString::fromUtf8("\r\n\r\nPara tirá-lo de uso, abra o cadastro e desmarque Ativo.");

struct TVinculo {
    const char* tabela;
    const char* coluna;
    const char* nome;
};
const TVinculo kVinculos[] = {
    {"VENDAS_MASTER", "ID_CLIENTE", "venda"},         {"ORCAMENTO", "FK_CLIENTE", "orçamento"},
    {"PRE_VENDA_MASTER", "ID_CLIENTE", "pré-venda"},  {"OS_MASTER", "FK_CLIENTE", "ordem de serviço"},
    {"NFE_MASTER", "ID_CLIENTE", "NF-e"},             {"NFCE_MASTER", "ID_CLIENTE", "NFC-e"},
    {"NFSE_MASTER", "FK_CLIENTE", "NFS-e"},           {"CRECEBER", "FKCLIENTE", "contas a receber"},
    {"CPAGAR", "FKFORNECE", "contas a pagar"},        {"COMPRA", "FORNECEDOR", "compra"},
    {"DEVOLUCAO_MASTER", "FK_CLIENTE", "devolução"},  {"PESSOA_CONTA", "FKPESSOA", "ficha do cliente"},
};

bool ColunaExiste(TDados& d, const char* tabela, const char* coluna) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :T AND "
                                          "RDB$FIELD_NAME = :C"));
    q.Param(QStringLiteral("T")) = QLatin1String(tabela);
    q.Param(QStringLiteral("C")) = QLatin1String(coluna);
    q.Abrir();
    return !q.Vazia();
}

int AtivosClientes(TDados& d) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT COUNT(*) FROM PESSOA WHERE CODIGO > 0 AND CLI = 'S' AND ATIVO = 'S'"));
    q.Abrir();
    return q.Campo(0).ComoInteiro();
}
}  // namespace

bool GarantirConsumidorFinal(TDados& d, const std::function<void()>& antesDeCriar) {
    if (AtivosClientes(d) > 0) return false;
    bool criou = false;
    GravarComTrava(d, QStringLiteral("consumidor final"), [&] {
        criou = false;
        TravarLinha(d, QStringLiteral("EMPRESA"), d.idEmpresa);
        if (AtivosClientes(d) > 0) return;
        if (antesDeCriar) antesDeCriar();
        TPessoaCompleta p = NovaPessoa(d);
        p.Tipo = QString::fromUtf8("FÍSICA");
        p.Razao = p.Fantasia = QStringLiteral("CONSUMIDOR FINAL");
        p.Cnpj = p.Ie = QStringLiteral(" ");
        p.Endereco = p.Bairro = p.Numero = p.Cep = QString();
        GravarPessoa(d, p);
        criou = true;
    });
    if (criou) LogInfo(kArea, QStringLiteral("consumidor final criado"));
    return criou;
}

QStringList VinculosDaPessoa(TDados& d, int codigo) {
    LogPasso(kArea, QStringLiteral("conferindo vinculos para excluir"), QStringLiteral("codigo %1").arg(codigo));
    QStringList nomes;
    for (const TVinculo& v : kVinculos) {
        if (!ColunaExiste(d, v.tabela, v.coluna)) {
            LogAviso(kArea, QStringLiteral("conferencia de vinculo pulada"),
                     QStringLiteral("%1.%2 | nao existe neste banco").arg(QLatin1String(v.tabela), QLatin1String(v.coluna)));
            continue;
        }
        // Names from the table above, never typed; the code is a parameter.
        TConsulta q(d.Conexao, QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE %2 = :P")
                                   .arg(QLatin1String(v.tabela), QLatin1String(v.coluna)));
        q.Param(QStringLiteral("P")) = codigo;
        q.Abrir();
        if (!q.Vazia()) nomes << QString::fromUtf8(v.nome);
    }
    return nomes;
}

TRecusa ExcluirPessoa(TDados& d, int codigo) {
    if (codigo == 1)
        return TRecusa::Aviso(QStringLiteral("Cliente do sistema"),
                              QString::fromUtf8("O cliente \"Consumidor Final\" não pode ser excluído: é ele que recebe toda "
                                                "venda de balcão sem cliente identificado."));
    const QStringList vinculos = VinculosDaPessoa(d, codigo);
    if (!vinculos.isEmpty()) {
        LogAviso(kArea, QStringLiteral("exclusao barrada por vinculo"),
                 QStringLiteral("codigo %1 | %2").arg(codigo).arg(vinculos.join(QStringLiteral(", "))));
        return TRecusa::Aviso(kComMovimento, QString::fromUtf8("Este cadastro não pode ser excluído: ele aparece em ") +
                                                 vinculos.join(QStringLiteral(", ")) +
                                                 QString::fromUtf8(". O histórico da empresa depende dele, inclusive o que "
                                                                   "ainda está em aberto.") +
                                                 kDesmarque);
    }
    try {
        d.GravarAtomico(QStringLiteral("exclusao de pessoa %1").arg(codigo), [&] {
            TConsulta q(d.Conexao, QStringLiteral("DELETE FROM PESSOA WHERE CODIGO = :C"));
            q.Param(QStringLiteral("C")) = codigo;
            q.Executar();
        });
    } catch (const std::exception& e) {
        const QString texto = MensagemDaExcecao(e);
        if (!texto.contains(QStringLiteral("FOREIGN KEY"), Qt::CaseInsensitive)) {
            LogErro(kArea, QStringLiteral("falha ao excluir"), texto);
            return TRecusa::Aviso(QStringLiteral("Falha"), QStringLiteral("Erro ao tentar excluir o cliente: ") + texto);
        }
        LogAviso(kArea, QStringLiteral("exclusao barrada por movimento"), texto);
        return TRecusa::Aviso(kComMovimento,
                              QString::fromUtf8("Este cadastro tem movimentação vinculada (pedido, orçamento, nota, conta ou "
                                                "outro lançamento) e não pode ser excluído: o histórico da empresa depende "
                                                "dele.") +
                                  kDesmarque);
    }
    LogInfo(kArea, QStringLiteral("pessoa excluida"), QStringLiteral("codigo %1").arg(codigo));
    return {};
}

const QStringList kCamposPessoas{QStringLiteral("CODIGO"),   QStringLiteral("RAZAO"),     QStringLiteral("FANTASIA"),
                                 QStringLiteral("CNPJ"),     QStringLiteral("IE"),        QStringLiteral("ENDERECO"),
                                 QStringLiteral("MUNICIPIO"), QStringLiteral("UF"),       QStringLiteral("TIPO_RECEBIMENTO")};
const QStringList kTitulosPessoas{QString::fromUtf8("Código"), QString::fromUtf8("Nome/Razão"), QStringLiteral("Apelido/Fantasia"),
                                  QStringLiteral("CPF/CNPJ"), QStringLiteral("RG/IE"),        QString::fromUtf8("Endereço"),
                                  QStringLiteral("Cidade"),   QStringLiteral("UF"),           QStringLiteral("Recebimento")};
const QStringList kAbasPessoas{QStringLiteral("Clientes"),        QString::fromUtf8("Funcionários"), QStringLiteral("Fornecedores"),
                               QStringLiteral("Administradoras"), QStringLiteral("Parceiros"),       QStringLiteral("Todos")};

namespace {
QString CondicoesPessoas(const TFiltroPessoas& f, QList<QPair<QString, QVariant>>& p) {
    QStringList w{QStringLiteral("CODIGO > 0")};
    const QString texto = f.Busca.trimmed().toUpper().left(35);
    const int coluna = f.Coluna >= 0 && f.Coluna < kCamposPessoas.size() ? f.Coluna : 1;
    if (!texto.isEmpty()) {
        if (coluna == 0) {
            bool ok = false;
            const int codigo = texto.toInt(&ok);
            w << (ok ? QStringLiteral("CODIGO = :BUSCA") : QStringLiteral("1 = 0"));
            if (ok) p.append({QStringLiteral("BUSCA"), codigo});
        } else {
            const bool parte = f.PorParte && (coluna == 1 || coluna == 2 || coluna == 5 || coluna == 6);
            w << QStringLiteral("UPPER(") + kCamposPessoas[coluna] +
                     (parte ? QStringLiteral(") CONTAINING :BUSCA") : QStringLiteral(") STARTING WITH :BUSCA"));
            p.append({QStringLiteral("BUSCA"), texto});
        }
    }
    static const char* const papeis[] = {"CLI", "FUN", "FORN", "ADM", "PARC"};
    if (f.Aba >= 0 && f.Aba < 5) w << QStringLiteral("%1 = 'S'").arg(QLatin1String(papeis[f.Aba]));
    return w.join(QStringLiteral(" AND "));
}
}  // namespace

void PrepararListaPessoas(TConsulta& q, const TFiltroPessoas& f) {
    QList<QPair<QString, QVariant>> p;
    QString onde = CondicoesPessoas(f, p);
    if (f.Situacao == 0) onde += QStringLiteral(" AND ATIVO = 'S'");
    else if (f.Situacao == 1) onde += QStringLiteral(" AND ATIVO = 'N'");
    const int coluna = f.Coluna >= 0 && f.Coluna < kCamposPessoas.size() ? f.Coluna : 1;
    q.DefinirSQL(QStringLiteral("SELECT ") + kCamposPessoas.join(QStringLiteral(", ")) +
                 QStringLiteral(", CELULAR1, FONE1, CELULAR2, FONE2, ATIVO FROM PESSOA WHERE ") + onde +
                 QStringLiteral(" ORDER BY ") + kCamposPessoas[coluna] + (f.Decrescente ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
    for (const auto& [nome, valor] : p) q.Param(nome) = valor;
}

TContagemPessoas ContarPessoas(TDados& d, const TFiltroPessoas& f) {
    TContagemPessoas c;
    try {
        QList<QPair<QString, QVariant>> p;
        TConsulta q(d.Conexao, QStringLiteral("SELECT COUNT(*), SUM(IIF(ATIVO = 'S', 1, 0)), SUM(IIF(ATIVO = 'N', 1, 0)) "
                                              "FROM PESSOA WHERE ") + CondicoesPessoas(f, p));
        for (const auto& [nome, valor] : p) q.Param(nome) = valor;
        q.Abrir();
        c.Total = q.Campo(0).ComoInteiro();
        c.Ativas = q.Campo(1).ComoInteiro();
        c.Inativas = q.Campo(2).ComoInteiro();
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("contagem da lista"), MensagemDaExcecao(e));
        c = TContagemPessoas();
    }
    return c;
}

QString SqlListaRestricoes() {
    return QStringLiteral("select CODIGO, RAZAO, FANTASIA, CNPJ, coalesce(FONE1, '') || ' ' || coalesce(CELULAR1, '') as FONES, "
                          "iif(coalesce(SPC, 'N') = 'S', 'SIM', '') as SPC, iif(coalesce(CCF, 'N') = 'S', 'SIM', '') as CCF "
                          "from PESSOA where (CLI = 'S' and SPC = 'S') or CCF = 'S' order by RAZAO");
}
