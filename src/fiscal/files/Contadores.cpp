#include "fiscal/files/Contadores.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/db/Consulta.h"

namespace {
const QString kFalta = QStringLiteral("Falta preencher");

QString Limpo(QString t, bool espacos)
{
    t.remove(QLatin1Char('.')).remove(QLatin1Char('-')).remove(QLatin1Char('/'));
    if (espacos)
        t.remove(QLatin1Char(' '));
    return t.trimmed();
}
}

void PrepararListaContadores(TConsulta& q, const TFiltroCadastro& f, int empresa)
{
    MontarLista(q, QStringLiteral("SELECT CODIGO, NOME FROM CONTADOR"),
                {{"CODIGO", TColunaBusca::Numero}, {"NOME", TColunaBusca::Texto}}, f,
                QStringLiteral("FK_EMPRESA = :EMPRESA"));
    q.Param(QStringLiteral("EMPRESA")) = empresa;
}

TContadorEditado LerContador(TDados& d, int codigo)
{
    TConsulta q(d.Conexao, QStringLiteral("SELECT * FROM CONTADOR WHERE CODIGO = :C"));
    q.Param(QStringLiteral("C")) = codigo;
    q.Abrir();
    TContadorEditado c;
    if (q.Vazia())
        return c;
    auto t = [&](const char* campo) { return q.Campo(QString::fromLatin1(campo)).ComoTexto(); };
    c.Codigo = codigo;
    c.Nome = t("NOME");
    c.Cpf = t("CPF");
    c.Cnpj = t("CNPJ");
    c.Crc = t("CRC");
    c.Cep = t("CEP");
    c.Endereco = t("ENDERECO");
    c.Numero = t("NUMERO");
    c.Bairro = t("BAIRRO");
    c.Email = t("EMAIL");
    c.Fone = t("FONE");
    c.Uf = t("UF");
    c.CodMun = q.Campo(QStringLiteral("COD_MUN")).ComoInteiro();
    return c;
}

TRecusa GravarContador(TDados& d, TContadorEditado& c)
{
    const QString nome = c.Nome.trimmed();
    if (nome.isEmpty())
        return TRecusa::Aviso(kFalta, QStringLiteral("Digite o Nome!"), QStringLiteral("NOME"));
    if (c.Cpf.trimmed().isEmpty())
        return TRecusa::Aviso(kFalta, QStringLiteral("Digite o CPF do contador (11 dígitos)!"), QStringLiteral("CPF"));
    const QString cpf = Limpo(c.Cpf, false);
    bool soDigitos = true;
    for (QChar ch : cpf)
        soDigitos = soDigitos && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
    if (cpf.size() != 11 || !soDigitos)
        return TRecusa::Aviso(QStringLiteral("Atenção"),
                              QStringLiteral("CPF do contador deve ter 11 dígitos. Digitado: \"%1\" (%2 dígitos).")
                                  .arg(cpf).arg(cpf.size()),
                              QStringLiteral("CPF"));
    const QString cnpj = Limpo(c.Cnpj, true);
    if (!cnpj.isEmpty() && cnpj.size() != 14)
        return TRecusa::Aviso(QStringLiteral("Atenção"),
                              QStringLiteral("O CNPJ do escritório tem de ter 14 caracteres, sem pontuação, ou ficar em "
                                             "branco. Digitado: \"%1\" (%2 caracteres).").arg(cnpj).arg(cnpj.size()),
                              QStringLiteral("CNPJ"));
    int codigo = c.Codigo;
    d.GravarAtomico(QStringLiteral("cadastro de contador"), [&] {
        if (codigo == 0)
            codigo = d.Numerador(QStringLiteral("CONTADOR"), QStringLiteral("CODIGO"), QStringLiteral("N"));
        TConsulta q(d.Conexao, QStringLiteral(
            "UPDATE OR INSERT INTO CONTADOR (CODIGO, NOME, CPF, CNPJ, CRC, CEP, ENDERECO, NUMERO, BAIRRO, EMAIL, FONE, UF, "
            "COD_MUN, FK_USUARIO, FK_EMPRESA) VALUES (:C, :NOME, :CPF, :CNPJ, :CRC, :CEP, :END, :NUM, :BAI, :EMAIL, :FONE, "
            ":UF, :MUN, :U, COALESCE((SELECT FK_EMPRESA FROM CONTADOR WHERE CODIGO = :C2), :E)) MATCHING (CODIGO)"));
        q.Param(QStringLiteral("C")) = codigo;
        q.Param(QStringLiteral("C2")) = codigo;
        q.Param(QStringLiteral("NOME")) = nome.left(50);
        q.Param(QStringLiteral("CPF")) = cpf;
        q.Param(QStringLiteral("CNPJ")) = cnpj;
        q.Param(QStringLiteral("CRC")) = c.Crc.trimmed().left(10);
        q.Param(QStringLiteral("CEP")) = Limpo(c.Cep, true).left(8);
        q.Param(QStringLiteral("END")) = c.Endereco.trimmed().left(50);
        q.Param(QStringLiteral("NUM")) = c.Numero.trimmed().left(10);
        q.Param(QStringLiteral("BAI")) = c.Bairro.trimmed().left(40);
        q.Param(QStringLiteral("EMAIL")) = c.Email.trimmed().left(70);
        q.Param(QStringLiteral("FONE")) = c.Fone.trimmed().left(12);
        q.Param(QStringLiteral("UF")) = c.Uf.trimmed().toUpper().left(2);
        if (c.CodMun > 0)
            q.Param(QStringLiteral("MUN")) = c.CodMun;
        else
            q.Param(QStringLiteral("MUN")).Nulo();
        q.Param(QStringLiteral("U")) = d.idUsuario;
        q.Param(QStringLiteral("E")) = d.idEmpresa;
        q.Executar();
    });
    c.Codigo = codigo;
    LogInfo(QStringLiteral("Cadastros"), QStringLiteral("contador"), QStringLiteral("gravado %1").arg(codigo));
    return TRecusa();
}

QList<QPair<int, QString>> CidadesDoContador(TDados& d)
{
    QList<QPair<int, QString>> lista;
    TConsulta q(d.Conexao, QStringLiteral("SELECT CODIGO, DESCRICAO, UF FROM CIDADE ORDER BY DESCRICAO"));
    q.Abrir();
    for (; !q.Eof(); q.Proximo())
        lista << qMakePair(q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto() + QStringLiteral(" - ") + q.Campo(2).ComoTexto());
    return lista;
}
