#pragma once
// The parameter list of a database connection (names as the program writes
// them: "DriverID", "Server", "Port", "Database", "User_Name", "Password", and
// optionally "CharacterSet"). Ordered, names compared without case.
#include <QList>
#include <QPair>
#include <QString>

class TParametrosConexao {
public:
    QString Valor(const QString& nome) const;
    void Definir(const QString& nome, const QString& valor);
    bool Tem(const QString& nome) const;
    void Remover(const QString& nome);
    // "Nome=Valor" lines, in order (the parameter text kept for the server watch).
    QString ComoTexto() const;
    static TParametrosConexao DeTexto(const QString& texto);
    const QList<QPair<QString, QString>>& Itens() const { return m_itens; }
    bool operator==(const TParametrosConexao& o) const { return m_itens == o.m_itens; }

    // The address the client library opens: "Database" alone without a
    // server (the embedded engine), else "Server/Port:Database".
    QString EnderecoDeConexao() const;

private:
    QList<QPair<QString, QString>> m_itens;
};
