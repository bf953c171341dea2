#include "sales/devolucao/IdentificaCliente.h"

#include "core/data/Dados.h"
#include "core/data/Validacao.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "sales/devolucao/PassosDevolucao.h"

using namespace PassosDevolucao;

namespace IdentificaCliente {
namespace {
const QString kPessoas = QStringLiteral("Pessoas");
const QString kEvento = QStringLiteral("cadastro expresso de cliente");

QString Digitos(const QString& s) {
    QString r;
    for (const QChar c : s)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) r += c;
    return r;
}

int ClientePadrao(TDados& d) {
    TConsulta q(d.Conexao, QStringLiteral("select first 1 coalesce(CLIENTE_PADRAO, 0) from VENDAS_PARAMETROS where EMPRESA = :E"));
    q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    q.Abrir();
    return q.Vazia() ? 0 : Int(q.Campo(0));
}

const char* const kDocumentoSoDigitos = "replace(replace(replace(coalesce(CNPJ, ''), '.', ''), '-', ''), '/', '')";
}  // namespace

QList<TPessoa> Buscar(TDados& d, const QString& texto) {
    const QString t = texto.trimmed();
    const QString digitos = Digitos(t);
    const bool porDocumento = digitos.size() >= 11;
    QString sql = QStringLiteral("select first 100 CODIGO, RAZAO, CNPJ, FONE1 from PESSOA where coalesce(ATIVO, 'S') = 'S' and "
                                 "CODIGO <> :PADRAO and ");
    sql += porDocumento ? QStringLiteral("%1 = :T").arg(QLatin1String(kDocumentoSoDigitos))
                        : QStringLiteral("upper(RAZAO) like upper(:T)");
    sql += QStringLiteral(" order by RAZAO");
    auto q = d.ConsultaDoConfirmado(sql);
    q->Param(QStringLiteral("PADRAO")).ComoInteiro(ClientePadrao(d));
    q->Param(QStringLiteral("T")).ComoTexto(porDocumento ? digitos.left(20) : QStringLiteral("%") + t.left(100) + QStringLiteral("%"));
    q->Abrir();
    QList<TPessoa> r;
    for (; !q->Eof(); q->Proximo()) r.append({Int(q->Campo(0)), Txt(q->Campo(1)), Txt(q->Campo(2)), Txt(q->Campo(3))});
    return r;
}

TCadastro CadastrarExpresso(TDados& d, const QString& nomeDigitado, const QString& cpfDigitado, const QString& foneDigitado) {
    TCadastro r;
    const QString nome = nomeDigitado.trimmed().toUpper();
    const QString cpf = Digitos(cpfDigitado);
    const QString fone = foneDigitado.trimmed();
    if (nome.size() <= 2) {
        r.Titulo = QStringLiteral("Falta preencher");
        r.Mensagem = QStringLiteral("Informe o nome completo do cliente.");
        return r;
    }
    if (!CpfValido(cpf)) {
        r.Titulo = QString::fromUtf8("Atenção");
        r.Mensagem = QString::fromUtf8("CPF inválido. Confira os dígitos.");
        return r;
    }
    {
        TConsulta q(d.Conexao, QStringLiteral("select first 1 CODIGO, RAZAO from PESSOA where %1 = :C order by CODIGO")
                                   .arg(QLatin1String(kDocumentoSoDigitos)));
        q.Param(QStringLiteral("C")).ComoTexto(cpf);
        q.Abrir();
        if (!q.Vazia()) {
            r.Codigo = Int(q.Campo(0));
            r.Nome = Txt(q.Campo(1));
            r.Existente = true;
            r.Titulo = QString::fromUtf8("Atenção");
            r.Mensagem = QString::fromUtf8("Este CPF já está cadastrado para \"%1\". Usando o cadastro existente.").arg(r.Nome);
            return r;
        }
    }
    QString uf, municipio;
    int codmun = 0;
    {
        TConsulta e(d.Conexao, QStringLiteral("select UF, ID_CIDADE, CIDADE from EMPRESA where CODIGO = :E"));
        e.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
        e.Abrir();
        if (!e.Vazia()) {
            uf = Txt(e.Campo(0)).left(2).trimmed();
            codmun = Int(e.Campo(1));
            municipio = Txt(e.Campo(2)).left(35).trimmed();
        }
    }
    const QString fone14 = Digitos(fone).left(14);
    int codigo = 0;
    try {
        d.GravarAtomico(QStringLiteral("cadastro expresso de cliente"), [&] {
            codigo = d.Numerador(QStringLiteral("PESSOA"), QStringLiteral("CODIGO"), QStringLiteral("N"));
            LogPasso(kPessoas, kEvento, QStringLiteral("gravando o codigo %1").arg(codigo));
            // The register's required address columns stay empty (the shop
            // completes them later on the people screen).
            TConsulta i(d.Conexao, QStringLiteral(
                "insert into PESSOA (CODIGO, REFERENCIA, EMPRESA, TIPO, RAZAO, FANTASIA, CNPJ, IE, FONE1, UF, CODMUN, MUNICIPIO, "
                "ENDERECO, NUMERO, BAIRRO, CEP, DT_CADASTRO, CLI, FORN, FUN, FAB, TRAN, ADM, ATIVO, ISENTO) values (:C, :C2, :E, :TIPO, "
                ":RAZAO, :FANTASIA, :CPF, '', :FONE, :UF, :CODMUN, :MUNICIPIO, '', '', '', '', :HOJE, 'S', 'N', 'N', 'N', 'N', 'N', "
                "'S', '2')"));
            i.Param(QStringLiteral("C")).ComoInteiro(codigo);
            i.Param(QStringLiteral("C2")).ComoInteiro(codigo);
            i.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
            i.Param(QStringLiteral("TIPO")).ComoTexto(QString::fromUtf8("FÍSICA"));
            i.Param(QStringLiteral("RAZAO")).ComoTexto(nome.left(100).trimmed());
            i.Param(QStringLiteral("FANTASIA")).ComoTexto(nome.left(50).trimmed());
            i.Param(QStringLiteral("CPF")).ComoTexto(QStringLiteral("%1.%2.%3-%4").arg(cpf.left(3), cpf.mid(3, 3), cpf.mid(6, 3), cpf.mid(9, 2)));
            if (fone14.isEmpty()) i.Param(QStringLiteral("FONE")).Nulo();
            else i.Param(QStringLiteral("FONE")).ComoTexto(fone14);
            i.Param(QStringLiteral("UF")).ComoTexto(uf);
            i.Param(QStringLiteral("CODMUN")).ComoInteiro(codmun);
            i.Param(QStringLiteral("MUNICIPIO")).ComoTexto(municipio);
            i.Param(QStringLiteral("HOJE")).ComoData(Relogio::Agora().date());
            i.Executar();
        });
    } catch (const std::exception& e) {
        LogErro(kPessoas, kEvento, MensagemDaExcecao(e));
        r.Titulo = QString::fromUtf8("Cliente não cadastrado");
        r.Mensagem = QString::fromUtf8("Não foi possível gravar o cadastro deste cliente. Cadastre-o pela tela de Pessoas e volte aqui "
                                       "para buscar pelo CPF.");
        r.Nome = MensagemDaExcecao(e);  // the detail lines of the error dialog
        return r;
    }
    LogInfo(kPessoas, kEvento, QStringLiteral("cliente %1 cadastrado").arg(codigo));
    r.Codigo = codigo;
    r.Nome = nome;
    r.Titulo = QStringLiteral("Cliente cadastrado");
    r.Mensagem = QString::fromUtf8("Cliente cadastrado (cód. %1). Complete o cadastro depois na tela de Pessoas, se necessário.").arg(codigo);
    return r;
}
}  // namespace IdentificaCliente
